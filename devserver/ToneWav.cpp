/*
 * Builds a complete WAV file in memory: a 44-byte RIFF header, then the sine wave as little-endian
 * 16-bit samples, with the data size worked out before the first byte is appended.
 */
#include "devserver/ToneWav.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace Quillora::DevServer {

std::string ToneWav(int seconds, int frequency)
{
    constexpr std::uint32_t Rate = 8000;
    // Zero or negative seconds give no samples, so the result is a bare header; 2 seconds give
    // 16000 samples and 32000 data bytes.
    const std::uint32_t samples = Rate * static_cast<std::uint32_t>(seconds > 0 ? seconds : 0);
    const std::uint32_t dataBytes = samples * 2;
    std::string wav;
    wav.reserve(44 + dataBytes);
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto put16 = [&](std::uint16_t v) {
        wav += static_cast<char>(v & 0xff);
        wav += static_cast<char>(v >> 8);
    };
    wav += "RIFF";
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    put32(36 + dataBytes);
    wav += "WAVEfmt ";
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(Rate);
    put32(Rate * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(dataBytes);
    // Half of full scale, so resampling never clips.
    const double step = 2.0 * std::numbers::pi * frequency / Rate;
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(16383.0 * std::sin(step * i)))));
    return wav;
}

} // namespace Quillora::DevServer
