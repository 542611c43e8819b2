/*
 * Checks the decoder with pictures that the fixtures encode in memory through libpng and libjpeg,
 * so no image files are needed. Some tests call ImageDecoder directly, others go through
 * Texture2D::LoadImage and read single pixels back. They cover row order, colours and alpha, the
 * error text for broken input, and the byte limit. Fixture pixels are top row first while texture
 * row 0 is the bottom one, so expected y values run opposite to the source arrays.
 */
#include "platform/render/ImageDecoder.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/render/Texture2D.h"

namespace Platform {
namespace {

// Files store rows top first; these fixtures are built the same way.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgbaTopFirst)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the bytes.
    // Row stride 0 stands for tightly packed rows, top first.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgbaTopFirst.data(), 0, nullptr));
    std::vector<std::uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgbaTopFirst.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

// `progressive`: progressive scans with full-size colour planes, whose whole-picture coefficient
// buffers (2 bytes per sample) outweigh the RGBA pixels when decoded.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgbTopFirst,
                                     bool progressive = false)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starts as null so that jpeg_mem_dest allocates the output itself and the caller has to free
    // it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive) {
        jpeg_simple_progression(&info);
        // The defaults give the first component 2 x 2 sampling, which halves the other two planes
        // in both directions. With 1 x 1 all three planes stay full size.
        info.comp_info[0].h_samp_factor = 1;
        info.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgbTopFirst.data() + static_cast<std::size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress does not release the output buffer, so it is freed here, after its
    // bytes were copied.
    std::free(buffer);
    return bytes;
}

TEST(ImageDecoderTest, PngKeepsColoursAndPutsTheFilesTopRowAtTheTop)
{
    // 3 x 2: top row red, green, blue; bottom row white, black, half-transparent grey.
    const std::vector<std::uint8_t> top_first = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                                 255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 64};
    const auto bytes = EncodePng(3, 2, top_first);
    ASSERT_EQ(ImageDecoder::DetectFormat(bytes), ImageFormat::Png);

    auto texture = Texture2D::Create(1, 1);
    std::string error;
    ASSERT_TRUE(texture->LoadImage(bytes, &error)) << error;
    ASSERT_EQ(texture->Width(), 3);
    ASSERT_EQ(texture->Height(), 2);
    // y = 1 is the upper of the two rows, so red from the start of the array is expected there and
    // white at y = 0.
    EXPECT_EQ(texture->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(2, 1), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{255, 255, 255, 255}));
    // The grey stays 128 next to alpha 64, so colours are not multiplied by alpha on the way.
    EXPECT_EQ(texture->GetPixel32(2, 0), (Color32{128, 128, 128, 64}));
}

TEST(ImageDecoderTest, JpegDecodesOpaqueWithTheFilesTopRowAtTheTop)
{
    // 16 x 16: top half red, bottom half blue, so compression noise cannot swap them.
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool topHalf = y < 8;
            rgb.insert(rgb.end(),
                       {static_cast<std::uint8_t>(topHalf ? 250 : 0), 0, static_cast<std::uint8_t>(topHalf ? 0 : 250)});
        }
    }
    const auto bytes = EncodeJpeg(16, 16, rgb);
    const DecodedImage image = ImageDecoder::Decode(bytes);
    ASSERT_TRUE(image.Ok()) << image.error;
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    auto texture = Texture2D::Create(1, 1);
    ASSERT_TRUE(texture->LoadImage(bytes));
    // Texture row 12 of 16 is file row 3, in the red half; texture row 3 is file row 12, in the
    // blue half. The limits of 200 and 50 leave room for JPEG loss around 250 and 0.
    const Color32 top = texture->GetPixel32(4, 12);
    const Color32 bottom = texture->GetPixel32(4, 3);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 50);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 50);
    EXPECT_EQ(top.a, 255);
}

TEST(ImageDecoderTest, BadDataFailsWithAReasonAndLeavesTheTextureAlone)
{
    std::vector<std::uint8_t> png = EncodePng(2, 2, std::vector<std::uint8_t>(16, 200));
    std::vector<std::uint8_t> jpeg = EncodeJpeg(8, 8, std::vector<std::uint8_t>(std::size_t{8} * 8 * 3, 90));
    // Besides empty and plain text input: a PNG cut inside its 25-byte IHDR chunk, which follows
    // the 8-byte signature; a JPEG cut before its frame header; one cut at three quarters; a PNG
    // without its 12-byte IEND chunk and the last 4 bytes before it; and a PNG that stops right
    // after the IHDR name.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 30),
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20),
        std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 3 / 4)),
        std::vector<std::uint8_t>(png.begin(), png.end() - 16),
        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
    };
    for (const auto& input : inputs) {
        auto texture = Texture2D::Create(1, 1);
        // Four different channel values, so that any change to the texture by a failed load shows
        // up in the last check.
        texture->SetPixel32(0, 0, {1, 2, 3, 4});
        std::string error;
        EXPECT_FALSE(texture->LoadImage(input, &error)) << "input of " << input.size() << " bytes";
        EXPECT_NE(error.find("Unable to decode"), std::string::npos) << error;
        EXPECT_EQ(texture->Width(), 1);
        EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{1, 2, 3, 4}));
    }
}

// Whole-picture coefficient buffers of a progressive picture count against the limit too.
TEST(ImageDecoderTest, JpegWorkingMemoryIsCappedAtTheLimit)
{
    constexpr int side = 64;
    const std::vector<std::uint8_t> rgb(static_cast<std::size_t>(side) * side * 3, 90);
    const std::vector<std::uint8_t> bytes = EncodeJpeg(side, side, rgb, true);

    // 64 x 64 x 4 = 16384 bytes of pixels, while the coefficients take 64 x 64 x 3 x 2 = 24576.
    const std::uint64_t pixelBytes = std::uint64_t{side} * side * 4;
    EXPECT_TRUE(ImageDecoder::Decode(bytes, 1 << 20).Ok());
    EXPECT_TRUE(ImageDecoder::Decode(bytes).Ok());
    // The limit equals the pixel size, so the size check passes and it is libjpeg's memory cap
    // that makes the decode fail.
    EXPECT_FALSE(ImageDecoder::Decode(bytes, pixelBytes).Ok());
    // Four bytes less and the size check itself refuses the picture, which the error text proves.
    const DecodedImage refused = ImageDecoder::Decode(bytes, pixelBytes - 4);
    EXPECT_NE(refused.error.find("64 x 64 is refused"), std::string::npos) << refused.error;
}

} // namespace
} // namespace Platform
