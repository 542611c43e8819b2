/*
 * Compresses RGBA8 pixels to JPEG or PNG bytes in memory and can put a PNG on disk. Both encoders
 * first check that the buffer holds exactly width x height x 4 bytes, and report failure as an
 * empty vector plus an optional reason. JPEG goes through JpegCompress, where libjpeg errors come
 * back by longjmp; PNG uses libpng's simplified API. WritePng builds on EncodePng and renames a
 * finished temporary file to the target path.
 */
#include "platform/render/ImageEncoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <jpeglib.h>

namespace Platform {

namespace {

// base has to stay the first member, because JpegWriteFailed casts the jpeg_error_mgr pointer back
// to this struct.
struct JpegWriteErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegWriteFailed(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegWriteErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// libjpeg reports errors by longjmp, so the compressor and its error manager are the caller's
// and this frame keeps only trivially destructible locals.
bool JpegCompress(jpeg_compress_struct& info, JpegWriteErrors& errors, int width, int height, const std::uint8_t* rgb,
                  int quality, unsigned char** out, unsigned long* size)
{
    // Armed before jpeg_create_compress, so an error during creation also ends up here.
    if (setjmp(errors.jump) != 0)
        return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Picks its settings from in_color_space, so that is set first. It also resets the quality,
    // which is why jpeg_set_quality follows.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows as non-const pointers but only reads them.
        auto* row = const_cast<JSAMPLE*>(rgb + static_cast<std::size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the remaining data and stores the final buffer and length through out and size.
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

std::vector<std::uint8_t> ImageEncoder::EncodeJpeg(int width, int height, std::span<const std::uint8_t> rgba,
                                                   int quality, std::string* error)
{
    // The sign checks come first, since a negative side would turn into a huge size_t. 4 x 4
    // pixels need exactly 64 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        if (error != nullptr)
            *error = "pixel buffer does not match " + std::to_string(width) + " x " + std::to_string(height);
        return {};
    }
    // libjpeg gets three components per pixel, so alpha is squeezed out: bytes 4 to 6 of the
    // input, pixel 1, become bytes 3 to 5.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t pixel = 0, count = rgb.size() / 3; pixel < count; ++pixel)
        for (std::size_t channel = 0; channel < 3; ++channel)
            rgb[pixel * 3 + channel] = rgba[pixel * 4 + channel];
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Zeroed so that jpeg_destroy_compress has nothing to release if creation fails before the
    // memory manager exists.
    jpeg_compress_struct info{};
    JpegWriteErrors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegWriteFailed;
    // Out of range quality is clamped, not refused: 0 becomes 1 and 150 becomes 100.
    const bool written =
        JpegCompress(info, errors, width, height, rgb.data(), std::clamp(quality, 1, 100), &buffer, &size);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out;
    if (written)
        out.assign(buffer, buffer + size);
    else if (error != nullptr)
        *error = errors.message;
    std::free(buffer);
    return out;
}

std::vector<std::uint8_t> ImageEncoder::EncodePng(int width, int height, std::span<const std::uint8_t> rgba,
                                                  std::string* error)
{
    // Gives both failure kinds one exit: the reason is stored if the caller asked for it, and the
    // empty vector signals the failure.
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
    // Measures the compressed size first so that out can be allocated to fit. The positive stride
    // of width * 4 means rows are read top first.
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
    // On failure EncodePng has already filled *error, so the empty result is just passed on.
    const std::vector<std::uint8_t> bytes = EncodePng(width, height, rgba, error);
    if (bytes.empty()) {
        return false;
    }
    // Sits beside the target, so the rename stays within one directory.
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test so that a failed flush counts too; the test also catches a failed
        // open or write.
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
