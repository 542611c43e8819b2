#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// PNG writing for screenshots and reference images, JPEG for pictures handed to other apps.
// Pixels are RGBA8, top row first.
class ImageEncoder {
public:
    // Empty on failure, with the reason in *error when given.
    static std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                               std::string* error = nullptr);
    // Alpha is dropped; quality 1 to 100. Empty on failure, with the reason in *error when given.
    static std::vector<std::uint8_t> EncodeJpeg(int width, int height, std::span<const std::uint8_t> rgba,
                                                int quality = 90, std::string* error = nullptr);
    // Writes through a temporary file so a failed write leaves no half image.
    static bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
                         std::string* error = nullptr);
};

} // namespace Platform
