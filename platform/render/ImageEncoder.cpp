#include "platform/render/ImageEncoder.h"

#include <png.h>

#include <cstdio>
#include <fstream>

namespace Platform {

std::vector<std::uint8_t> ImageEncoder::EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                                  std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return std::vector<std::uint8_t>{};
    };
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        return fail("pixel buffer does not match " + std::to_string(width) + " x " + std::to_string(height));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), width * 4, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        return fail(why);
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), width * 4, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        return fail(why);
    }
    out.resize(size);
    return out;
}

bool ImageEncoder::WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
                            std::string* error)
{
    const std::vector<std::uint8_t> bytes = EncodePng(width, height, rgba, error);
    if (bytes.empty()) {
        return false;
    }
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            if (error != nullptr) {
                *error = "cannot write " + path;
            }
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        if (error != nullptr) {
            *error = "cannot write " + path;
        }
        return false;
    }
    return true;
}

} // namespace Platform
