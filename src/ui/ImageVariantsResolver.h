#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Orvane::ImageVariants {

// Stored pictures come in size variants; a file name ending in "_x" and a hexadecimal mask
// (before the extension) says which exist: bit i for variant i, whose short side is MinSides[i].
class ImageVariantsResolver {
public:
    static constexpr std::array<int, 5> MinSides{128, 256, 512, 1024, 2048};
    static constexpr std::array<std::string_view, 5> SizeNames{"XXS", "XS", "S", "M", "L"};

    // The address of the smallest stored variant whose short side is at least the one asked
    // for; the address unchanged when it names no variants or none is large enough.
    static std::string GetBestSizeVariant(const std::string& originalUrl, int desiredMinShortSide);
};

} // namespace Orvane::ImageVariants
