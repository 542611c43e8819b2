#pragma once

#include <cstdint>
#include <span>

#include "platform/render/PixelBuffer.h"

namespace Platform {

// Scales pictures the way SDL's software renderer stretches a texture with linear filtering, so a
// picture scaled once ahead of drawing and then copied 1:1 shows the pixels a stretched draw shows.
// Any thread.
class ImageScaler {
public:
    // rgbaTopFirst: rows top first, as files store them. The result has the texture layout (bottom
    // row first); empty when the sizes are not positive or SDL refuses them.
    static PixelBuffer ScaleLinear(std::span<std::uint8_t> rgbaTopFirst, int width, int height, int toWidth,
                                   int toHeight);
    // Turns the rows upside down in place.
    static void FlipRows(std::span<std::uint8_t> rgba, int width, int height);
};

} // namespace Platform
