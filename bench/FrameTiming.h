#pragma once

// Frame timing the scroll benchmarks share: the wall and processor clocks, and the bare
// full-screen copy their frames are measured against.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/render/SdlRenderer.h"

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

} // namespace BenchFrames
