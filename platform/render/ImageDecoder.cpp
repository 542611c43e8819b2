/*
 * Turns PNG or JPEG bytes held in memory into RGBA8 pixels, or into a result that carries just an
 * error text. Decode picks the library from the leading bytes, and both branches keep one order:
 * read the header, check the sides and the byte limit, then allocate the pixels. The PNG branch
 * uses libpng's simplified API; the JPEG branch runs helper steps that share one
 * jpeg_decompress_struct and its JpegErrorManager. Both flip the rows, as files store the top row
 * first.
 */
#include "platform/render/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace Platform {

namespace {

// The message must not be empty, since Ok() takes an empty error for success.
DecodedImage Failure(std::string message)
{
    DecodedImage result;
    result.error = std::move(message);
    return result;
}

// Both sides must lie in 1 to MaxSide, which also bounds later arithmetic: 16384 x 16384 RGBA
// pixels take 1,073,741,824 bytes.
bool SizeAccepted(long width, long height)
{
    return width > 0 && height > 0 && width <= ImageDecoder::MaxSide && height <= ImageDecoder::MaxSide;
}

// libjpeg knows only base; the handlers cast info->err back to the whole struct, which works
// because base is the first member.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

void JpegErrorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    // libjpeg does not expect error_exit to return, so control goes back to the setjmp of the
    // running step. The message is formatted first and stays readable in the manager.
    std::longjmp(manager->jump, 1);
}

// libjpeg only warns when the data ends early and pads the picture with grey; such a file is
// treated as broken rather than shown half grey.
void JpegWarning(j_common_ptr info, int level)
{
    // Negative levels are warnings, the others trace messages. Apart from the early end of data
    // they are dropped without being printed.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<JpegErrorManager*>(info->err)->truncated = true;
    }
}

// libjpeg reports errors by longjmp, so the steps that can fail keep only trivially destructible
// locals; the buffers are owned by the caller.
bool JpegReadHeader(jpeg_decompress_struct& info, JpegErrorManager& errors, const std::uint8_t* data, std::size_t size)
{
    // Each step arms its own setjmp, because a jump target is no longer valid once the function
    // that set it returns.
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    return true;
}

bool JpegStart(jpeg_decompress_struct& info, JpegErrorManager& errors)
{
    if (setjmp(errors.jump)) {
        return false;
    }
    // Has to follow jpeg_read_header, which picks a default output space, and precede
    // jpeg_start_decompress, which sets up the conversion.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    return true;
}

// A fresh decompressor whose errors come back through errors.jump.
void JpegCreate(jpeg_decompress_struct& info, JpegErrorManager& errors)
{
    // jpeg_std_error fills in the standard hooks, so the replacements come after it. err is set
    // before jpeg_create_decompress, which clears the struct but keeps that pointer.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegErrorExit;
    errors.base.emit_message = JpegWarning;
    errors.message[0] = '\0';
    errors.truncated = false;
    jpeg_create_decompress(&info);
}

// Callers run SizeAccepted first, so the product cannot overflow. 100 x 50 needs 20000 bytes: a
// limit of 20000 accepts it, 19999 refuses it, and 0 means no limit.
bool PixelBytesAccepted(std::uint64_t width, std::uint64_t height, std::uint64_t maxBytes)
{
    return maxBytes == 0 || width * height * 4 <= maxBytes;
}

std::string RefusedSize(std::uint64_t width, std::uint64_t height)
{
    return "picture size " + std::to_string(width) + " x " + std::to_string(height) + " is refused";
}

bool JpegReadRows(jpeg_decompress_struct& info, JpegErrorManager& errors, std::uint8_t* rgba, std::uint8_t* row)
{
    if (setjmp(errors.jump)) {
        return false;
    }
    const std::size_t width = info.output_width;
    const std::size_t height = info.output_height;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row};
        // Taken before the read, because jpeg_read_scanlines advances output_scanline. With height
        // 4, file row 0 lands in output row 3 and file row 3 in output row 0.
        const std::size_t fileRow = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        std::uint8_t* out = rgba + (height - 1 - fileRow) * width * 4;
        for (std::size_t x = 0; x < width; ++x) {
            // The fourth byte is left alone: DecodeJpeg filled the buffer with 255, which makes
            // the picture opaque.
            out[x * 4] = row[x * 3];
            out[x * 4 + 1] = row[x * 3 + 1];
            out[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

ImageFormat ImageDecoder::DetectFormat(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The length is tested before the bytes are read, so short or empty input falls through to
    // Unknown.
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0) {
        return ImageFormat::Png;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

DecodedImage ImageDecoder::Decode(std::span<const std::uint8_t> bytes, std::uint64_t maxBytes)
{
    switch (DetectFormat(bytes)) {
    case ImageFormat::Png:
        return DecodePng(bytes, maxBytes);
    case ImageFormat::Jpeg:
        return DecodeJpeg(bytes, maxBytes);
    case ImageFormat::Unknown:
        break;
    }
    return Failure("Unable to decode image: neither PNG nor JPEG data");
}

DecodedImage ImageDecoder::DecodePng(std::span<const std::uint8_t> bytes, std::uint64_t maxBytes)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = std::string("Unable to decode PNG: ") + image.message;
        png_image_free(&image);
        return Failure(std::move(message));
    }
    if (!SizeAccepted(image.width, image.height)) {
        png_image_free(&image);
        return Failure("Unable to decode PNG: unsupported size " + std::to_string(image.width) + " x " +
                       std::to_string(image.height));
    }
    if (!PixelBytesAccepted(image.width, image.height, maxBytes)) {
        png_image_free(&image);
        return Failure("Unable to decode PNG: " + RefusedSize(image.width, image.height));
    }
    // Reading the header stored the file's own format here; overwriting it asks libpng to convert
    // to RGBA8. The size and stride macros below use this field, so it is set before them.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.rgba.resize(PNG_IMAGE_SIZE(image));
    // A negative stride stores the file's top row last, which is the texture's bottom-up layout.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, result.rgba.data(), stride, nullptr)) {
        std::string message = std::string("Unable to decode PNG: ") + image.message;
        png_image_free(&image);
        return Failure(std::move(message));
    }
    // No png_image_free here: png_image_finish_read has already released libpng's state.
    return result;
}

std::optional<std::pair<int, int>> ImageDecoder::JpegSize(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) {
        return std::nullopt;
    }
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    JpegCreate(info, errors);
    const bool read = JpegReadHeader(info, errors, bytes.data(), bytes.size());
    // Copied out before the decompressor is destroyed, and returned only if the header was read.
    // MaxSide is not applied here.
    const std::pair<int, int> size(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
    jpeg_destroy_decompress(&info);
    if (!read) {
        return std::nullopt;
    }
    return size;
}

DecodedImage ImageDecoder::DecodeJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxBytes)
{
    if (bytes.empty()) {
        return Failure("Unable to decode JPEG: no data");
    }
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    JpegCreate(info, errors);

    DecodedImage result;
    if (!JpegReadHeader(info, errors, bytes.data(), bytes.size())) {
        jpeg_destroy_decompress(&info);
        return Failure(std::string("Unable to decode JPEG: ") + errors.message);
    }
    // The frame header libjpeg found is the size it decodes, whatever a scan of the markers said.
    if (!SizeAccepted(info.image_width, info.image_height) ||
        !PixelBytesAccepted(info.image_width, info.image_height, maxBytes)) {
        const std::string refused = RefusedSize(info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return Failure("Unable to decode JPEG: " + refused);
    }
    // Progressive and multi-scan pictures keep whole-picture coefficient buffers; past the cap
    // libjpeg stops with an error instead of allocating them.
    if (maxBytes != 0) {
        info.mem->max_memory_to_use = static_cast<long>(maxBytes);
    }
    if (!JpegStart(info, errors)) {
        jpeg_destroy_decompress(&info);
        return Failure(std::string("Unable to decode JPEG: ") + errors.message);
    }
    if (!SizeAccepted(info.output_width, info.output_height) || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return Failure("Unable to decode JPEG: unsupported size or layout");
    }
    result.width = static_cast<int>(info.output_width);
    result.height = static_cast<int>(info.output_height);
    result.rgba.assign(static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height) * 4, 255);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(result.width) * 3);
    const bool ok = JpegReadRows(info, errors, result.rgba.data(), row.data());
    jpeg_destroy_decompress(&info);
    if (!ok) {
        return Failure(std::string("Unable to decode JPEG: ") + errors.message);
    }
    // Known only after the rows are read: the warning does not stop libjpeg, so JpegReadRows can
    // return true for a cut file.
    if (errors.truncated) {
        return Failure("Unable to decode JPEG: the data ends early");
    }
    return result;
}

} // namespace Platform
