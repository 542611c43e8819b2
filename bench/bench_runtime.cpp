/*
 * Measures the costs of the loop and its coroutines: a frame with nothing to do, a frame calling
 * many handlers, tasks completed in bulk, and waits for the next frame. The program replaces the
 * global operator new and delete, so allocations made anywhere in it pass through one counter. The
 * await benchmark reads that counter before and after its timed frames and divides the difference
 * by the number of awaits; the others report time alone.
 */
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

using namespace Platform;

namespace {
std::atomic<long> g_allocations{0};
}

// Counts every heap allocation of this program, for the allocations-per-await figures.
void* operator new(std::size_t size)
{
    // Relaxed order is enough, since only the total matters and no other data is published through
    // it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, but operator new must not, so a request for zero bytes asks for
    // one.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms of delete have to hand it to free.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

void BM_EmptyLoopFrame(benchmark::State& state)
{
    Loop loop;
    for (auto _ : state)
        loop.RunFrame();
}
BENCHMARK(BM_EmptyLoopFrame);

void BM_FrameWith10000PhaseHandlers(benchmark::State& state)
{
    Loop loop;
    std::vector<Subscription> handlers;
    handlers.reserve(10000);
    int calls = 0;
    for (int i = 0; i < 10000; ++i)
        handlers.push_back(loop.AddPhaseHandler(FramePhase::Ticks, [&calls] { ++calls; }));
    for (auto _ : state)
        loop.RunFrame();
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_FrameWith10000PhaseHandlers)->Unit(benchmark::kMicrosecond);

// Takes the task by value, so the coroutine frame holds it while suspended.
Task<int> AwaitOne(Task<int> task)
{
    int value = co_await task;
    co_return value + 1;
}

// 100 000 pending tasks, each awaited by a coroutine, then completed.
void BM_100000TaskCompletions(benchmark::State& state)
{
    Loop loop;
    std::vector<TaskCompletionSource<int>> sources(100000);
    std::vector<Task<int>> awaiting;
    awaiting.reserve(sources.size());
    for (auto _ : state) {
        // Tearing down the last round and creating 100000 new sources stays outside the timing,
        // which covers attaching the waiters and completing them.
        state.PauseTiming();
        sources.clear();
        sources.resize(100000);
        awaiting.clear();
        state.ResumeTiming();
        for (auto& source : sources)
            awaiting.push_back(AwaitOne(source.GetTask()));
        for (auto& source : sources)
            source.TrySetResult(1);
        benchmark::DoNotOptimize(awaiting.back().GetResult());
    }
}
BENCHMARK(BM_100000TaskCompletions)->Unit(benchmark::kMillisecond);

Task<> AwaitFrames(int frames, CancellationToken token)
{
    for (int i = 0; i < frames; ++i)
        co_await NextFrame(token);
}

// 100 coroutines each awaiting the next frame, frame after frame; arg 1 passes a live
// token (the general wait with its callback and token wiring), arg 0 none.
void BM_NextFrameAwaits(benchmark::State& state)
{
    const bool withToken = state.range(0) != 0;
    Loop loop;
    CancellationTokenSource source;
    CancellationToken token = withToken ? source.Token() : CancellationToken::None();
    constexpr int Waiters = 100;
    std::vector<Task<>> waiting;
    // 1 << 30 frames is over a billion, so no waiter finishes during the run and each frame
    // resumes all 100.
    for (int i = 0; i < Waiters; ++i)
        waiting.push_back(AwaitFrames(1 << 30, token));
    loop.RunFrames(10); // warm: pools and vectors at their working size
    const long before = g_allocations.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        loop.RunFrame();
        ++frames;
    }
    const double awaits = static_cast<double>(frames) * Waiters;
    state.counters["allocs_per_await"] = static_cast<double>(g_allocations.load() - before) / awaits;
    state.counters["awaits"] = benchmark::Counter(awaits, benchmark::Counter::kIsRate);
    // Ends the waits that hold the live token, then gives the loop two frames to deal with the
    // cancellation before the locals are destroyed.
    source.Cancel();
    loop.RunFrames(2);
}
BENCHMARK(BM_NextFrameAwaits)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
