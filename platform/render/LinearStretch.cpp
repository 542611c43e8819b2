/*
 * Computes a two-pass linear stretch in fixed point. The constructor works out, per axis, where
 * the first destination pixel falls in the source, the step to the next one, and how many pixels
 * at either end have no source pair around them. Rows reads those values without changing them,
 * blending two source rows into sums and then neighbouring sums into pixels.
 */
#include "platform/render/LinearStretch.h"

#include <cstdint>
#include <vector>

namespace Platform {

namespace {

constexpr int Precision = 7;
constexpr int FracOne = 1 << Precision;

constexpr int SourceIndex(int fp)
{
    return static_cast<int>(static_cast<std::uint32_t>(fp) >> 16);
}

// The top 7 bits of the 16-bit fraction: 0x18000 is 1.5, so SourceIndex gives 1 and this gives 64
// of 128.
constexpr int Frac(int fp)
{
    return static_cast<int>(static_cast<std::uint32_t>(fp >> (16 - Precision)) & (FracOne - 1));
}

} // namespace

LinearStretch::Axis::Axis(int from, int to)
{
    step = static_cast<int>(static_cast<std::uint32_t>(from) << 16) / to;
    // The first destination centre (0.5) in source coordinates, rounded as SDL rounds it.
    constexpr int Half = (1 << 16) / 2;
    const std::int64_t whole = static_cast<std::int64_t>(step) * (Half >> 16);
    const std::int64_t part = static_cast<std::int64_t>(step) * (Half & 0xFFFF);
    start = static_cast<int>(whole + ((part + 0x8000) >> 16)) - Half;
    int fp = start;
    // Stretching 2 to 5 gives step 26214 and start -19661, so the positions are -19661, 6553,
    // 32767, 58981 and 85195: one before, one after, three between.
    for (int i = 0; i < to; ++i) {
        if (fp < 0) {
            ++before;
        } else if (SourceIndex(fp) > from - 2) {
            ++after;
        }
        fp += step;
    }
}

bool LinearStretch::Handles(int sourceWidth, int sourceHeight, int width, int height)
{
    // Within this, no fixed-point position leaves the int range.
    constexpr int Limit = 16384;
    return sourceWidth >= 2 && sourceHeight >= 2 && width >= 1 && height >= 1 && sourceWidth <= Limit &&
           sourceHeight <= Limit && width <= Limit && height <= Limit;
}

LinearStretch::LinearStretch(int sourceWidth, int sourceHeight, int width, int height)
    : _sourceWidth(sourceWidth), _sourceHeight(sourceHeight), _width(width), _height(height), _x(sourceWidth, width),
      _y(sourceHeight, height)
{
}

void LinearStretch::Rows(const std::uint8_t* source, std::ptrdiff_t sourcePitch, std::uint8_t* destination,
                         std::ptrdiff_t pitch, int top, int bottom) const
{
    // Each row weighs two source rows into 16-bit sums (at most 128 * 255), then each pixel two
    // neighbouring sums, shifted once at the end: SDL's SSE2 path keeps the vertical sums whole.
    std::vector<std::uint16_t> sums(static_cast<std::size_t>(_sourceWidth) * 4);
    for (int i = top; i < bottom; ++i) {
        const bool padded = i < _y.before || i > _height - 1 - _y.after;
        int index = SourceIndex(_y.start + i * _y.step);
        int below = Frac(_y.start + i * _y.step);
        if (padded) {
            index = i < _y.before ? 0 : _sourceHeight - 1;
            below = 0;
        }
        const std::uint8_t* row0 = source + index * sourcePitch;
        // A padded row pairs with itself at weight 0, so nothing outside the source is read.
        const std::uint8_t* row1 = padded ? row0 : row0 + sourcePitch;
        const int above = FracOne - below;
        for (std::size_t k = 0; k < sums.size(); ++k) {
            sums[k] = static_cast<std::uint16_t>(above * row0[k] + below * row1[k]);
        }
        std::uint8_t* out = destination + i * pitch;
        // Jumps over the padded pixels; from here fp advances only in the middle branch.
        int fp = _x.start + _x.before * _x.step;
        for (int x = 0; x < _width; ++x, out += 4) {
            int column = 0;
            int right = 0;
            if (x < _x.before) {
                column = 0;
                right = 0;
            } else if (x >= _width - _x.after) {
                // Full weight on the right neighbour shows the last column while s[c + 4] stays in
                // range.
                column = _sourceWidth - 2;
                right = FracOne;
            } else {
                column = SourceIndex(fp);
                right = Frac(fp);
                fp += _x.step;
            }
            const int left = FracOne - right;
            const std::uint16_t* s = sums.data() + static_cast<std::size_t>(column) * 4;
            for (int c = 0; c < 4; ++c) {
                // Both passes scaled by 128, hence 14 bits: 128 * 32640 >> 14 is 255.
                out[c] = static_cast<std::uint8_t>((left * s[c] + right * s[c + 4]) >> (2 * Precision));
            }
        }
    }
}

} // namespace Platform
