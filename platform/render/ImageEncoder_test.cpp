/*
 * Runs ImageEncoder's JPEG path and decodes the result with ImageDecoder, so the two are checked
 * against each other. The encoder takes the top row first and the decoder returns the bottom row
 * first, so a round trip turns the rows over. The second test covers the refusal of a buffer of
 * the wrong size.
 */
#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Platform {
namespace {

TEST(ImageEncoder, AJpegKeepsTheSizeTheRowOrderAndTheColoursNearly)
{
    // Top half red, bottom half blue, rows top first.
    const int width = 16;
    const int height = 16;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Green is not set and stays at the vector's initial 0.
            p[0] = y < height / 2 ? 220 : 10;
            p[2] = y < height / 2 ? 10 : 220;
            p[3] = 255;
        }
    std::string error;
    const std::vector<std::uint8_t> jpeg = ImageEncoder::EncodeJpeg(width, height, rgba, 95, &error);
    ASSERT_FALSE(jpeg.empty()) << error;
    const DecodedImage decoded = ImageDecoder::DecodeJpeg(jpeg);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    EXPECT_EQ(decoded.width, width);
    EXPECT_EQ(decoded.height, height);
    // Decoded pictures keep the bottom row first: the first row is blue, the last red.
    const std::uint8_t* bottom = &decoded.rgba[0];
    // Row 15 starts at byte 15 x 16 x 4 = 960.
    const std::uint8_t* top = &decoded.rgba[(static_cast<std::size_t>(height) - 1) * width * 4];
    // JPEG is lossy, so a difference of up to 11 from 220 is accepted.
    EXPECT_LT(std::abs(bottom[2] - 220), 12);
    EXPECT_LT(std::abs(top[0] - 220), 12);
}

TEST(ImageEncoder, AJpegOfAMismatchedBufferFailsWithTheReason)
{
    std::string error;
    // 4 x 4 needs 64 bytes and gets 10, so the call returns before libjpeg is started.
    EXPECT_TRUE(ImageEncoder::EncodeJpeg(4, 4, std::vector<std::uint8_t>(10), 90, &error).empty());
    EXPECT_EQ(error, "pixel buffer does not match 4 x 4");
}

} // namespace
} // namespace Platform
