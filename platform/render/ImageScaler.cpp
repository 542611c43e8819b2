/*
 * Scales RGBA pictures through SDL's software linear stretch. ScaleLinear lays surfaces straight
 * over the caller's pixels and the result buffer, so SDL writes into the result itself, and
 * FlipRows then turns it bottom row first.
 */
#include "platform/render/ImageScaler.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Platform {

namespace {

SDL_Surface* Wrap(std::uint8_t* pixels, int width, int height)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
}

} // namespace

PixelBuffer ImageScaler::ScaleLinear(std::span<std::uint8_t> rgbaTopFirst, int width, int height, int toWidth,
                                     int toHeight)
{
    // The sides are checked before their casts, since a negative one would turn into a huge
    // size_t.
    if (width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0 ||
        rgbaTopFirst.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return {};
    }
    PixelBuffer scaled(static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight) * 4);
    SDL_Surface* from = Wrap(rgbaTopFirst.data(), width, height);
    SDL_Surface* to = Wrap(scaled.data(), toWidth, toHeight);
    // The renderer's own stretch: the same function on the same pixel format.
    const bool ok = from != nullptr && to != nullptr && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
    // SDL_FreeSurface accepts null, and surfaces made over given pixels do not own them, so scaled
    // outlives this.
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (!ok) {
        return {};
    }
    FlipRows(scaled, toWidth, toHeight);
    return scaled;
}

void ImageScaler::FlipRows(std::span<std::uint8_t> rgba, int width, int height)
{
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> spare(row);
    // With height 5 the swaps are 0-4 and 1-3; the middle row stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(top) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(bottom) * row;
        std::copy(a, a + row, spare.data());
        std::copy(b, b + row, a);
        std::copy(spare.begin(), spare.end(), b);
    }
}

} // namespace Platform
