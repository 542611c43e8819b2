#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// PNG writing for screenshots and reference images. Pixels are RGBA8, top row first.
class ImageEncoder {
public:
    // Empty on failure, with the reason in *error when given.
    static std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                               std::string* error = nullptr);
    // Writes through a temporary file so a failed write leaves no half image.
    static bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
                         std::string* error = nullptr);
};

} // namespace Platform
