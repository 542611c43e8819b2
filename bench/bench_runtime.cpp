#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Platform;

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

} // namespace

BENCHMARK_MAIN();
