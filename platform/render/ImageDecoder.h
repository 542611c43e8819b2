#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/PixelBuffer.h"

namespace Platform {

// Pixels decoded from an image file: RGBA8, bottom row first (the texture layout).
struct DecodedImage {
    int width = 0;
    int height = 0;
    PixelBuffer rgba;
    std::string error; // empty on success

    bool Ok() const { return error.empty(); }
};

enum class ImageFormat { Unknown, Png, Jpeg };

// PNG (libpng) and JPEG (libjpeg) decoding. Bad or truncated data gives an error text, never a crash.
class ImageDecoder {
public:
    static ImageFormat DetectFormat(std::span<const std::uint8_t> bytes);
    // maxBytes, when not 0, refuses a picture whose RGBA pixels would take more, and caps the
    // decoder's own working memory at the same amount, before anything of that size is allocated.
    static DecodedImage Decode(std::span<const std::uint8_t> bytes, std::uint64_t maxBytes = 0);
    static DecodedImage DecodePng(std::span<const std::uint8_t> bytes, std::uint64_t maxBytes = 0);
    static DecodedImage DecodeJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxBytes = 0);
    // The size in the frame header libjpeg reads, the one it decodes; nothing for unreadable data.
    static std::optional<std::pair<int, int>> JpegSize(std::span<const std::uint8_t> bytes);

    // Largest accepted side, so a forged header cannot ask for gigabytes.
    static constexpr int MaxSide = 16384;
};

} // namespace Platform
