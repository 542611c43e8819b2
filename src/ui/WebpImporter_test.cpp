/*
 * Checks the WebP decoder's per-thread buffer, then the scaling, size limits and header reading
 * that PictureDecoder applies to WebP, PNG and JPEG pictures. Pictures are encoded in memory from
 * a gradient, and oversized ones are forged as headers, so no files are needed. Tests that look at
 * the buffer run on a thread of their own, because its size depends on what the thread decoded
 * before. The refusal tests rely on sizes being checked before memory is taken for the pixels.
 */
#include "src/ui/WebpImporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/render/ImageScaler.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/ui/PictureFiles_testsupport.h"

namespace Orvane::UI {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Files = Orvane::UI::Testing;

// Each decoding thread has its own buffer, so every test starts one with a fresh buffer.
template <class F>
void OnFreshThread(F f)
{
    std::thread thread(f);
    // Joining here keeps the locals that the callers' lambdas capture by reference alive until the
    // thread is done.
    thread.join();
}

TEST(WebpImporterTest, ALargerPictureEnlargesTheBufferOnceAndSmallerOnesReuseIt)
{
    const std::vector<std::uint8_t> big = Files::EncodeWebpLossy(2000, 2000, Files::Gradient(2000, 2000));
    const std::vector<std::uint8_t> small = Files::EncodeWebpLossy(300, 200, Files::Gradient(300, 200));
    Orvane::Testing::ErrorLines errors;
    OnFreshThread([&] {
        // Asking for the size already creates the thread's buffer, so this is the starting size
        // and not 0.
        EXPECT_EQ(WebpImporter::PoolSize(), 6553600u);
        std::shared_ptr<Platform::Texture2D> texture = WebpImporter::CreateWebpTexture2D(small);
        ASSERT_TRUE(texture);
        // The picture needs 300 × 200 × 4 = 240000 bytes and takes the buffer with it; the
        // thread's replacement has the full old size, not the picture's.
        EXPECT_EQ(WebpImporter::PoolSize(), 6553600u);

        texture = WebpImporter::CreateWebpTexture2D(big);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), 2000);
        EXPECT_EQ(texture->Height(), 2000);
        // 2000 × 2000 × 4 = 16000000 bytes, more than the 6553600 at the start, so the buffer
        // grows to exactly what this picture needs.
        EXPECT_EQ(WebpImporter::PoolSize(), 16000000u);

        texture = WebpImporter::CreateWebpTexture2D(small);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), 300);
        EXPECT_EQ(WebpImporter::PoolSize(), 16000000u);
    });
    // A single line for three pictures: growing is logged, reuse is not.
    EXPECT_THAT(errors.Lines(), ElementsAre("[WebpImporter] Pool was enlarged, width = 2000, height = 2000"));
}

TEST(WebpImporterTest, APictureKeepsItsPixelsWhenTheThreadDecodesTheNext)
{
    const std::vector<std::uint8_t> first = Files::EncodeWebpLossless(40, 30, Files::Gradient(40, 30));
    std::vector<std::uint8_t> otherPixels = Files::Gradient(40, 30);
    // No byte equals 255 minus itself, so the second picture's input differs from the first in
    // every byte.
    for (std::uint8_t& byte : otherPixels)
        byte = static_cast<std::uint8_t>(255 - byte);
    const std::vector<std::uint8_t> second = Files::EncodeWebpLossless(40, 30, otherPixels);
    OnFreshThread([&] {
        const DecodedPicture kept = WebpImporter::Decode(first);
        // A copy taken before the second decode. If the kept picture still shared the thread's
        // buffer, the second decode would overwrite it and the comparison with this copy would
        // fail.
        const Platform::PixelBuffer pixels = kept.rgba;
        const DecodedPicture next = WebpImporter::Decode(second);
        EXPECT_NE(next.rgba, pixels);
        EXPECT_EQ(kept.rgba, pixels);
        EXPECT_EQ(WebpImporter::PoolSize(), WebpImporter::InitialPoolBytes);
    });
}

TEST(WebpImporterTest, HostileSizesAreRefusedWithoutGrowingTheBuffer)
{
    // The second needs 16384 × 1025 × 4 = 67174400 bytes against a limit of 67108864. The third
    // would need only 800000 and fit the starting buffer, so it is its side that is refused.
    const std::vector<std::vector<std::uint8_t>> hostile = {
        Files::WebpHeaderOnly(16384, 16384), // 1 GiB of pixels
        Files::WebpHeaderOnly(16384, 1025), // just past 64 MiB
        Files::WebpExtendedHeader(20000, 10), // wider than any side we take
    };
    Orvane::Testing::ErrorLines errors;
    OnFreshThread([&] {
        for (const std::vector<std::uint8_t>& bytes : hostile) {
            EXPECT_THROW(WebpImporter::CreateWebpTexture2D(bytes), PictureDecodeError);
            // The size check comes before the buffer is enlarged, so a refused picture leaves it
            // as it was.
            EXPECT_EQ(WebpImporter::PoolSize(), WebpImporter::InitialPoolBytes);
        }
    });
    // A refusal is reported by the exception alone.
    EXPECT_THAT(errors.Lines(), IsEmpty());
}

TEST(WebpImporterTest, NoBytesGiveNoTextureAndALogLine)
{
    Orvane::Testing::ErrorLines errors;
    // Only this entry point turns missing bytes into null; Decode throws PictureDecodeError for
    // them.
    EXPECT_EQ(WebpImporter::CreateWebpTexture2D({}), nullptr);
    EXPECT_THAT(errors.Lines(), ElementsAre("[WebpImporter] Empty or null byte array passed to WebpImporter"));
}

// A picture decoded for the size it is drawn at has the pixels the renderer's stretch of the
// picture would show; without a size, or at its own, it comes as it is.
TEST(PictureDecoderTest, APictureForADisplaySizeComesScaledAsTheRendererWouldStretchIt)
{
    constexpr int width = 40;
    constexpr int height = 30;
    const std::vector<std::uint8_t> gradient = Files::Gradient(width, height);
    struct Case {
        const char* name;
        PictureKind kind;
        std::vector<std::uint8_t> bytes;
    };
    const Case files[] = {
        {"webp", PictureKind::Webp, Files::EncodeWebpLossy(width, height, gradient)},
        {"png", PictureKind::Engine, Files::EncodePng(width, height, gradient)},
        {"jpeg", PictureKind::Engine, Files::EncodeJpeg(width, height, gradient)},
    };
    for (const Case& file : files) {
        SCOPED_TRACE(file.name);
        const DecodedPicture natural = PictureDecoder::Decode(file.kind, file.bytes);
        EXPECT_TRUE(natural.opaque);
        // Decoded pixels have the bottom row first, while the scaler reads the top row first, so
        // the reference is flipped before it is scaled.
        Platform::PixelBuffer topFirst = natural.rgba;
        Platform::ImageScaler::FlipRows(topFirst, width, height);
        // One size larger than the 40 × 30 picture and one half as large, so both directions are
        // covered.
        for (const PictureScale scale : {PictureScale{54, 41}, PictureScale{20, 15}}) {
            const DecodedPicture scaled = PictureDecoder::Decode(file.kind, file.bytes, scale);
            EXPECT_EQ(scaled.width, scale.width);
            EXPECT_EQ(scaled.height, scale.height);
            EXPECT_TRUE(scaled.opaque);
            EXPECT_EQ(scaled.rgba,
                      Platform::ImageScaler::ScaleLinear(topFirst, width, height, scale.width, scale.height));
        }
        // No size, the picture's own size, and a size with a zero side all mean no scaling.
        for (const PictureScale scale : {PictureScale{}, PictureScale{width, height}, PictureScale{20, 0}})
            EXPECT_EQ(PictureDecoder::Decode(file.kind, file.bytes, scale).rgba, natural.rgba);
    }
}

TEST(PictureDecoderTest, SizeLimitsCountInSixtyFourBits)
{
    struct Case {
        std::int64_t width;
        std::int64_t height;
        bool accepted;
    };
    // Sides go up to 16384 and the area up to 16777216 pixels, which 16384 × 1024 and 4096 × 4096
    // both reach exactly. In 32 bits 65536 × 65536 would wrap to 0 and pass for a small picture.
    const Case cases[] = {
        {1, 1, true},      {16384, 1024, true}, {4096, 4096, true}, {16384, 1025, false},  {16385, 1, false},
        {1, 16385, false}, {0, 10, false},      {10, -1, false},    {65536, 65536, false}, {INT32_MAX, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        if (c.accepted)
            EXPECT_NO_THROW(PictureDecoder::CheckSize(c.width, c.height));
        else
            EXPECT_THROW(PictureDecoder::CheckSize(c.width, c.height), PictureDecodeError);
    }
}

TEST(PictureDecoderTest, PngAndJpegHeadersAreReadBeforeDecoding)
{
    const std::vector<std::uint8_t> pixels = Files::Gradient(40, 30);
    EXPECT_EQ(PictureDecoder::PeekEngineSize(Files::EncodePng(40, 30, pixels)), std::make_pair(40, 30));
    EXPECT_EQ(PictureDecoder::PeekEngineSize(Files::EncodeJpeg(40, 30, pixels)), std::make_pair(40, 30));
    // A PNG header announcing 20000 × 20000 is refused before libpng allocates anything.
    std::vector<std::uint8_t> forged = Files::EncodePng(40, 30, pixels);
    // Bytes 16 to 19 of a PNG are the width, high byte first: 00 00 4e 20 is 20000, past the
    // longest side of 16384. The height stays 30.
    forged[16] = 0;
    forged[17] = 0;
    forged[18] = 0x4e;
    forged[19] = 0x20;
    EXPECT_THROW(PictureDecoder::DecodeEngine(forged), PictureDecodeError);
}

// A frame header of 16 × 16 hidden in an APP1 segment, where a scan of the markers that takes the
// two bytes after a stray FF 00 for a length lands, while libjpeg skips the garbage and the APP1
// segment and reads the real frame header of 16384 × 16384: 1 GiB of pixels.
std::vector<std::uint8_t> JpegWithHiddenFrameHeader()
{
    const std::vector<std::uint8_t> real = Files::EncodeJpeg(16, 16, Files::Gradient(16, 16));
    // The start marker, then the stray FF 00. Reading 00 06 at offset 4 as a length leads to
    // offset 10, which is where the FF C0 inside the APP1 segment ends up.
    std::vector<std::uint8_t> bytes{0xFF, 0xD8, 0xFF, 0x00, 0x00, 0x06};
    // The length 0x15 is 21: its own two bytes and the 19 of the hidden frame header, which gives
    // 00 10 for both height and width.
    const std::vector<std::uint8_t> app1{0xFF, 0xE1, 0x00, 0x15, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x10, 0x00,
                                         0x10, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    bytes.insert(bytes.end(), app1.begin(), app1.end());
    // The first two bytes are the start marker, which has been written already.
    bytes.insert(bytes.end(), real.begin() + 2, real.end());
    // The search starts at offset 29, behind the hidden header, so only the real one is changed;
    // the bound keeps the last byte written, at + 8, inside the data.
    for (std::size_t at = app1.size() + 6; at + 9 <= bytes.size(); ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) {
            bytes[at + 5] = 0x40; // height 16384
            bytes[at + 6] = 0x00;
            bytes[at + 7] = 0x40; // width 16384
            bytes[at + 8] = 0x00;
            break;
        }
    return bytes;
}

TEST(PictureDecoderTest, JpegSizeIsTheFrameHeaderLibjpegDecodes)
{
    const std::vector<std::uint8_t> hostile = JpegWithHiddenFrameHeader();
    EXPECT_EQ(PictureDecoder::PeekEngineSize(hostile), std::make_pair(16384, 16384));
    // Refused from the header alone: had 1 GiB been allocated and decoded, this would take seconds.
    try {
        static_cast<void>(PictureDecoder::DecodeEngine(hostile));
        ADD_FAILURE() << "the picture was decoded";
    } catch (const PictureDecodeError& error) {
        // The message must name the real size, which shows that the size limit refused the picture
        // and not some other decoding error.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("16384 x 16384 is refused"));
    }
}

} // namespace
} // namespace Orvane::UI
