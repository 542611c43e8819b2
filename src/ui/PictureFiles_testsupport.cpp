/*
 * Builds picture files in memory for tests. A generated RGBA pattern goes through the libwebp, PNG
 * or libjpeg encoder, and each result comes back as a vector that owns its bytes, with the
 * library's own buffer already freed. Two further functions write WebP headers by hand, so a file
 * can announce a large size while staying a few dozen bytes long; the extended one reuses the
 * simple one for its inner chunk.
 */
#include "src/ui/PictureFiles_testsupport.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <webp/encode.h>

#include "platform/render/ImageEncoder.h"

namespace Orvane::UI::Testing {

// Red rises from left to right, green from top to bottom, and blue alternates between 40 and 200
// in 16-pixel squares. At width 64, x = 32 gives red 32 * 255 / 63 = 129 and x = 63 gives 255. The
// max with 1 keeps a side of one pixel from dividing by zero.
std::vector<std::uint8_t> Gradient(int width, int height)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
            p[2] = static_cast<std::uint8_t>((x / 16 + y / 16) % 2 ? 200 : 40);
            p[3] = 255;
        }
    return rgba;
}

namespace {

// Copies libwebp's buffer and frees it with WebPFree, the library's counterpart to its allocation.
// A failed encode leaves size 0 and a null output, which gives an empty vector.
std::vector<std::uint8_t> Take(std::uint8_t* output, std::size_t size)
{
    std::vector<std::uint8_t> bytes(output, output + size);
    WebPFree(output);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> EncodeWebpLossless(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output);
    return Take(output, size);
}

std::vector<std::uint8_t> EncodeWebpLossy(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeRGBA(rgba.data(), width, height, width * 4, 75.0f, &output);
    return Take(output, size);
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    return Platform::ImageEncoder::EncodePng(width, height, rgba);
}

// JPEG has no alpha, so every fourth byte is dropped first: 64 x 48 pixels shrink from 12288 to
// 9216 bytes.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard handler ends the process on a fatal libjpeg error, so no error return is
    // checked below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // With a null buffer, jpeg_mem_dest allocates and grows one with malloc; the caller must free
    // it, which happens at the end.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so it is set before this call; the quality
    // comes after, or the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the last data and sets the final buffer and size, so both may be read only after it.
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::vector<std::uint8_t> WebpHeaderOnly(int width, int height)
{
    // RIFF container with one VP8L chunk: signature byte, then 14 bits each of width - 1 and
    // height - 1, an alpha bit and a 3-bit version, least significant bit first.
    const std::uint32_t bits = static_cast<std::uint32_t>(width - 1) | (static_cast<std::uint32_t>(height - 1) << 14);
    // For 64 x 48 the bits are 63 | 47 << 14 = 0xBC03F, stored as 3F C0 0B 00.
    std::vector<std::uint8_t> chunk = {0x2f, static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                       static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    chunk.resize(16, 0);
    auto le32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 4 for WEBP, 8 for the chunk header and 16 of
    // chunk make 28, in a file of 36 bytes.
    le32(file, static_cast<std::uint32_t>(4 + 8 + chunk.size()));
    file.insert(file.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
    le32(file, static_cast<std::uint32_t>(chunk.size()));
    file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

} // namespace Orvane::UI::Testing

namespace Orvane::UI::Testing {

std::vector<std::uint8_t> WebpExtendedHeader(int width, int height)
{
    const std::vector<std::uint8_t> inner = WebpHeaderOnly(1, 1);
    auto le24 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 3; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // The VP8X payload is 10 bytes: 4 of flags and reserved space, all zero here, then two 3-byte
    // sides stored less one. A side of 16384 becomes FF 3F 00.
    std::vector<std::uint8_t> body = {'W', 'E', 'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0, 0, 0, 0, 0, 0};
    le24(body, static_cast<std::uint32_t>(width - 1));
    le24(body, static_cast<std::uint32_t>(height - 1));
    body.insert(body.end(), inner.begin() + 12, inner.end()); // the VP8L chunk
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    const auto size = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

} // namespace Orvane::UI::Testing
