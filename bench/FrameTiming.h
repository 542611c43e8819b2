#pragma once

// Frame timing the scroll benchmarks share: the wall and processor clocks, the bare full-screen
// copy their frames are measured against, and the counters they report.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"

namespace BenchFrames {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The main thread's own processor time: on a busy machine a frame's wall time also holds the
// time other processes took the processor away.
inline double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One bare full-screen 1:1 copy of a screen-sized texture in the software renderer.
inline double FullScreenCopyMs(int width, int height, SDL_BlendMode blend = SDL_BLENDMODE_BLEND)
{
    auto renderer = Platform::SdlRenderer::Software(width, height);
    SDL_Renderer* r = renderer->Native();
    SDL_Texture* texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0x80);
    SDL_UpdateTexture(texture, nullptr, data.data(), width * 4);
    SDL_SetTextureBlendMode(texture, blend);
    constexpr int Reps = 60;
    const auto start = Clock::now();
    for (int i = 0; i < Reps; ++i) {
        SDL_RenderCopy(r, texture, nullptr, nullptr);
        SDL_RenderFlush(r);
    }
    const double ms = Ms(Clock::now() - start) / Reps;
    SDL_DestroyTexture(texture);
    return ms;
}

// The value below which `percent` of the sorted samples lie.
inline double Percentile(const std::vector<double>& sorted, std::size_t percent)
{
    return sorted[std::min(sorted.size() - 1, sorted.size() * percent / 100)];
}

// The wall and processor time of the frames a benchmark measures.
struct FrameSamples {
    std::vector<double> wall;
    std::vector<double> cpu;

    // Runs one frame and returns its wall time.
    double Run(Platform::Loop& loop)
    {
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        loop.RunFrames(1);
        const double ms = Ms(Clock::now() - start);
        wall.push_back(ms);
        cpu.push_back(ThreadCpuMs() - cpuStart);
        return ms;
    }

    // p50 / p99 of both clocks, the longest frame, and the wall times over the bare copy (and
    // the opaque copy, when measured).
    void Report(benchmark::State& state, double copyMs, double opaqueCopyMs = 0.0)
    {
        if (wall.empty())
            return;
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        const double p50 = Percentile(wall, 50);
        const double p99 = Percentile(wall, 99);
        state.counters["frame_p50_ms"] = p50;
        state.counters["frame_p99_ms"] = p99;
        state.counters["longest_frame_ms"] = wall.back();
        if (!cpu.empty()) {
            state.counters["frame_cpu_p50_ms"] = Percentile(cpu, 50);
            state.counters["frame_cpu_p99_ms"] = Percentile(cpu, 99);
        }
        state.counters["full_screen_copy_ms"] = copyMs;
        state.counters["p50_over_copy"] = p50 / copyMs;
        state.counters["p99_over_copy"] = p99 / copyMs;
        if (opaqueCopyMs > 0.0) {
            state.counters["full_screen_opaque_copy_ms"] = opaqueCopyMs;
            state.counters["p50_over_opaque_copy"] = p50 / opaqueCopyMs;
            state.counters["p99_over_opaque_copy"] = p99 / opaqueCopyMs;
        }
    }
};

} // namespace BenchFrames
