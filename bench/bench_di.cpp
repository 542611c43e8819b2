// Cost of the container's per-frame callbacks.
#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int TickableCount = 10000;

int ticks = 0;

struct NoOpTickable : Platform::ITickable {
    // The shared counter gives each call a visible effect, so the compiler cannot drop the work.
    void Tick() override { benchmark::DoNotOptimize(++ticks); }
};

// Bindings of one class without an instance would share one; given instances are separate.
void BindTickables(Platform::Container& container)
{
    for (int i = 0; i < TickableCount; ++i) {
        container.Bind<NoOpTickable>().FromInstance(std::make_unique<NoOpTickable>());
    }
}

void BM_FrameWith10000Tickables(benchmark::State& state)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    Platform::Container container(&loop);
    BindTickables(container);
    // Binding and building happen before the timed loop, so only frames are measured.
    container.Build();
    for (auto _ : state) {
        loop.RunFrame();
    }
    // One item is one Tick call: 5 frames count as 50,000 items.
    state.SetItemsProcessed(state.iterations() * TickableCount);
}
BENCHMARK(BM_FrameWith10000Tickables)->Unit(benchmark::kMicrosecond);

// The baseline: the same loop and container with nothing bound. Subtract it from the frame above
// to get the callbacks' share.
void BM_EmptyFrame(benchmark::State& state)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    Platform::Container container(&loop);
    container.Build();
    for (auto _ : state) {
        loop.RunFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The container lives inside the iteration, so its destruction is timed along with binding and
// building.
void BM_Build10000Services(benchmark::State& state)
{
    for (auto _ : state) {
        Platform::Container container;
        BindTickables(container);
        container.Build();
    }
}
BENCHMARK(BM_Build10000Services)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
