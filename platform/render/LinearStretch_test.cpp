/*
 * Checks LinearStretch byte for byte against SDL_SoftStretchLinear, and BandWorkers for running
 * each piece once. Stretch makes one random picture, runs it through both implementations and
 * returns the two results tightly packed, so the test can compare them by index. Bands go through
 * BandWorkers, so the stretch cases exercise the threads as well.
 */
#include "platform/render/LinearStretch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/render/BandWorkers.h"

namespace Platform {
namespace {

struct Stretched {
    std::vector<std::uint8_t> sdl;
    std::vector<std::uint8_t> own;
};

// Random pixels stretched by SDL and by ours, the source read bottom up when asked (as the
// renderer keeps its textures), ours in bands of `band` rows on `threads` threads.
Stretched Stretch(int sw, int sh, int dw, int dh, bool bottomUp, int band, unsigned threads)
{
    // Seeded from the sizes, so a failing case fails the same way on the next run.
    std::mt19937 random(static_cast<unsigned>(sw * 7919 + dh));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sw) * sh * 4);
    for (std::uint8_t& byte : pixels)
        byte = static_cast<std::uint8_t>(random());
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(sw) * 4;
    // The image SDL sees, rows from the top.
    std::vector<std::uint8_t> top(pixels);
    // The flipped copy goes to SDL, while ours reads the unflipped pixels through a negative
    // pitch; both then see the same picture.
    if (bottomUp)
        for (int y = 0; y < sh; ++y)
            std::copy_n(pixels.begin() + (sh - 1 - y) * row, row, top.begin() + y * row);

    Stretched out;
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(top.data(), sw, sh, 32, static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect from{0, 0, sw, sh};
    SDL_Rect to{0, 0, dw, dh};
    EXPECT_EQ(SDL_SoftStretchLinear(source, &from, target, &to), 0) << SDL_GetError();
    for (int y = 0; y < dh; ++y) {
        // SDL may pad its rows, so they are copied one at a time without the padding.
        const auto* line =
            static_cast<const std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch;
        out.sdl.insert(out.sdl.end(), line, line + static_cast<std::ptrdiff_t>(dw) * 4);
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);

    const LinearStretch stretch(sw, sh, dw, dh);
    out.own.assign(out.sdl.size(), 0);
    // Bottom up, the first row shown is the last one stored, and -row walks back from there.
    const std::uint8_t* first = bottomUp ? pixels.data() + (sh - 1) * row : pixels.data();
    BandWorkers workers(threads);
    // Rounds the band count up: 7 rows in bands of 2 make 4 bands, and the min below cuts the last
    // one to a single row.
    workers.Run((dh + band - 1) / band, [&](int i) {
        stretch.Rows(first, bottomUp ? -row : row, out.own.data(), static_cast<std::ptrdiff_t>(dw) * 4, i * band,
                     std::min(dh, (i + 1) * band));
    });
    return out;
}

TEST(LinearStretchTest, EveryByteIsSdlsWholeOrInBands)
{
    struct Case {
        int sw, sh, dw, dh;
        bool bottomUp;
        int band;
        unsigned threads;
    };
    const Case cases[] = {
        {56, 85, 1080, 1920, true, 15, 3}, // a blurred backdrop over a phone screen
        {452, 678, 660, 880, true, 7, 2}, // a cover, slightly enlarged
        {1080, 1920, 540, 960, false, 960, 0},
        {2, 2, 5, 5, false, 1, 1}, // the smallest source: every pixel is padding or between the two
        {3, 3, 100, 7, true, 2, 3},
        {100, 50, 37, 200, false, 3, 2}, // narrower and taller at once
        {10, 10, 11, 13, true, 13, 0},
        {5, 300, 33, 1, false, 1, 0},
        {300, 5, 1, 40, true, 4, 3},
    };
    for (const Case& c : cases) {
        const Stretched out = Stretch(c.sw, c.sh, c.dw, c.dh, c.bottomUp, c.band, c.threads);
        // Differences are counted first, so a broken stretch reports one failure per case instead
        // of one per byte.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < out.sdl.size(); ++i)
            differing += out.sdl[i] != out.own[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << c.sw << " x " << c.sh << " to " << c.dw << " x " << c.dh;
    }
}

TEST(LinearStretchTest, OnlySourcesOfTwoPixelsOrMoreASideAreTaken)
{
    EXPECT_TRUE(LinearStretch::Handles(2, 2, 1, 1));
    EXPECT_FALSE(LinearStretch::Handles(1, 40, 30, 30));
    EXPECT_FALSE(LinearStretch::Handles(40, 1, 30, 30));
    EXPECT_FALSE(LinearStretch::Handles(40, 40, 0, 30));
    // One pixel above the limit of 16384.
    EXPECT_FALSE(LinearStretch::Handles(40, 40, 30, 16385));
}

TEST(BandWorkersTest, EveryPieceRunsOnceJobAfterJobWithOrWithoutThreads)
{
    for (const unsigned threads : {0u, 1u, 3u}) {
        BandWorkers workers(threads);
        // The empty job sits between others to show that the workers still take the next one.
        for (const int count : {1, 2, 7, 128, 0, 33}) {
            std::vector<int> runs(static_cast<std::size_t>(count), 0);
            // Each piece touches its own element, so the counts need no lock as long as no piece
            // runs twice.
            workers.Run(count, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
            EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), count) << threads << " threads, " << count;
        }
    }
}

} // namespace
} // namespace Platform
