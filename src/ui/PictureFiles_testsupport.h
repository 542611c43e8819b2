#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::UI::Testing {

// Picture files for the decoder tests. Pixels are RGBA8, top row first (the file order).
std::vector<std::uint8_t> Gradient(int width, int height);
std::vector<std::uint8_t> EncodeWebpLossless(int width, int height, const std::vector<std::uint8_t>& rgba);
std::vector<std::uint8_t> EncodeWebpLossy(int width, int height, const std::vector<std::uint8_t>& rgba);
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba);
// A lossless WebP header announcing the size with no picture data after it.
std::vector<std::uint8_t> WebpHeaderOnly(int width, int height);

inline std::string AsString(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace Orvane::UI::Testing

namespace Orvane::UI::Testing {
// An extended WebP header announcing a canvas of the size, followed by a 1 × 1 picture header.
std::vector<std::uint8_t> WebpExtendedHeader(int width, int height);
} // namespace Orvane::UI::Testing
