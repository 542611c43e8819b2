#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// SDL's linear stretch of 32-bit pixels (SDL_SoftStretchLinear, as its SSE2 path computes it),
// byte for byte, one band of destination rows at a time: each row depends on the source alone,
// so bands can be stretched apart and on several threads. Pitches are in bytes and may be
// negative (rows stored bottom up).
struct LinearStretch {
    // Both sides of the source at least 2 pixels, the destination at least 1, none above 16384:
    // other sizes are left to SDL.
    static bool Handles(int sourceWidth, int sourceHeight, int width, int height);

    LinearStretch(int sourceWidth, int sourceHeight, int width, int height);
    // Destination rows [top, bottom).
    void Rows(const std::uint8_t* source, std::ptrdiff_t sourcePitch, std::uint8_t* destination, std::ptrdiff_t pitch,
              int top, int bottom) const;

private:
    struct Axis {
        int start = 0; // the first pixel's centre in the source, 16.16 fixed point
        int step = 0;
        int before = 0; // destination pixels before the first source centre
        int after = 0; // and past the last one
        Axis(int from, int to);
    };
    int _sourceWidth;
    int _sourceHeight;
    int _width;
    int _height;
    Axis _x;
    Axis _y;
};

} // namespace Platform
