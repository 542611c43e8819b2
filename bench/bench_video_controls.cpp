// The show player's control layer and subtitles over a playing video with the overlay open, on
// the app's canvas at phone size: the main thread's cost of one frame (the layer's updates, its
// layout and mesh rebuilds; drawing is not part of it) as a ratio to one bare full-screen copy in
// the software renderer in the same run, and the allocations per frame once playing.
// Allocations are counted by replacing the global operator new.
#include "bench/CountingAllocator.h"
#include "bench/FrameTiming.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Slider.h"
#include "src/media/video/controls/ControlLayerRig_testsupport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Orvane;

constexpr int W = 1080;
constexpr int H = 1920;

struct ScreenSize {
    ScreenSize() { Platform::Screen::SetSize(W, H); }
    ~ScreenSize() { Platform::Screen::Reset(); }
};

void BM_ControlLayerFramePlayingWithOverlay(benchmark::State& state)
{
    ScreenSize size;
    Media::Testing::ControlLayerRig built{Media::Testing::AppTexts()};
    built.rig.player.bufferedRanges = {{0.0, 45.0}, {60.0, 72.0}};
    built.rig.player.displayRate = 30.0f;
    if (!built.Build()) {
        state.SkipWithError("the layer did not build");
        return;
    }
    Platform::Loop& loop = built.rig.loop();
    loop.SetManualFrameStep(1000.0 / 60.0);
    built.OpenOverlay();
    built.rig.player.SetCue("First cue");
    built.rig.player.Play();
    // Past the first frames of playback: the stall test and the first bar values settle.
    loop.RunFrames(30);
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H);

    BenchFrames::FrameSamples samples;
    // The samples' own growth is no allocation of the layer's.
    samples.wall.reserve(static_cast<std::size_t>(state.max_iterations));
    samples.cpu.reserve(static_cast<std::size_t>(state.max_iterations));
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        samples.Run(loop);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    samples.Report(state, copyMs);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // The bar followed the playback: the frames did the layer's work.
    state.counters["position_s"] = built.rig.player.CurrentTime();
    state.counters["thin_bar"] = built.layer.control->GetParts().regularProgressSlider->Value();
}
BENCHMARK(BM_ControlLayerFramePlayingWithOverlay)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace

BENCHMARK_MAIN();
