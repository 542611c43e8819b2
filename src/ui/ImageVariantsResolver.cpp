/*
 * Rewrites a picture address to name the smallest stored variant that is large enough, using the
 * mask in the file name. Each check that fails returns the address untouched, so callers can pass
 * in an address of another form.
 */
#include "src/ui/ImageVariantsResolver.h"

#include <cstdint>

namespace Orvane::ImageVariants {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string ImageVariantsResolver::GetBestSizeVariant(const std::string& originalUrl, int desiredMinShortSide)
{
    const std::size_t dot = originalUrl.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == originalUrl.size())
        return originalUrl;
    const std::size_t underscore = originalUrl.rfind('_', dot - 1);
    // At least one digit must stand between the 'x' and the dot, so "a_x.png" stops here.
    if (underscore == std::string::npos || underscore + 2 >= dot)
        return originalUrl;
    if (originalUrl[underscore + 1] != 'x')
        return originalUrl;
    std::uint32_t mask = 0;
    for (std::size_t i = underscore + 2; i < dot; ++i) {
        const int digit = HexValue(originalUrl[i]);
        if (digit < 0)
            return originalUrl;
        mask = (mask << 4) | static_cast<std::uint32_t>(digit);
    }
    int best = -1;
    // Mask 14 is binary 10100, so variants 2 and 4 exist; for a side of 600 the 512 is too small
    // and 2048 wins. Bits beyond the table are never looked at.
    for (std::size_t i = 0; i < MinSides.size(); ++i)
        if ((mask >> i) & 1u && MinSides[i] >= desiredMinShortSide && (best < 0 || MinSides[i] < MinSides[best]))
            best = static_cast<int>(i);
    if (best < 0)
        return originalUrl;
    return originalUrl.substr(0, underscore) + "_" + std::string(SizeNames[static_cast<std::size_t>(best)]) +
           originalUrl.substr(dot);
}

} // namespace Orvane::ImageVariants
