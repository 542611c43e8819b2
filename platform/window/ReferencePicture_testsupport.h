#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageEncoder.h"

namespace Platform::Testing {

// Compares a captured frame (RGBA rows from the top) with its reference PNG byte for byte.
// With QUILLORA_UPDATE_REFERENCES set the reference is written instead; a mismatch leaves
// "<label>-actual.png" beside the test binary to look at.
inline void ExpectFrameMatchesReference(const std::vector<std::uint8_t>& frame, int width, int height,
                                        const std::string& referencePath, const std::string& label)
{
    if (std::getenv("QUILLORA_UPDATE_REFERENCES") != nullptr) {
        ASSERT_TRUE(ImageEncoder::WritePng(referencePath, width, height, frame));
        return;
    }
    std::ifstream in(referencePath, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const DecodedImage reference = ImageDecoder::Decode(bytes);
    ASSERT_TRUE(reference.Ok()) << referencePath << ": " << reference.error;
    ASSERT_EQ(reference.width, width);
    ASSERT_EQ(reference.height, height);
    // Decoded images keep the bottom row first.
    int differing = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const std::size_t frameRow = static_cast<std::size_t>(y) * rowBytes;
        const std::size_t referenceRow = static_cast<std::size_t>(height - 1 - y) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i)
            differing += frame[frameRow + i] != reference.rgba[referenceRow + i];
    }
    if (differing != 0)
        ImageEncoder::WritePng(label + "-actual.png", width, height, frame);
    EXPECT_EQ(differing, 0) << label << ": bytes differing from the reference";
}

} // namespace Platform::Testing
