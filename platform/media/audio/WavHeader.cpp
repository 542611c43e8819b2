/*
 * Works out length, channels and rate of an uncompressed WAVE file by walking its chunks, without
 * decoding a sample. "fmt " must come before "data": it supplies the frame size and rate that turn
 * the data size into seconds. Whatever does not fit yields nothing.
 */
#include "platform/media/audio/WavHeader.h"

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// mpv's channel limit.
constexpr int MaxChannels = 64;

std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool Is(const std::uint8_t* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

} // namespace

std::optional<WavFacts> ReadUncompressedWav(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12 || !Is(bytes.data(), "RIFF") || !Is(bytes.data() + 8, "WAVE"))
        return std::nullopt;
    std::optional<WavFacts> facts;
    std::uint32_t blockAlign = 0;
    std::uint64_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        // Held in 64 bits so that adding a declared size near 4 GiB to an offset cannot wrap.
        const std::uint64_t size = Le32(chunk + 4);
        const std::uint64_t body = at + 8;
        if (Is(chunk, "fmt ")) {
            if (size < 16 || body + size > bytes.size())
                return std::nullopt;
            const std::uint8_t* fmt = bytes.data() + body;
            std::uint16_t format = Le16(fmt);
            if (format == FormatExtensible) {
                // The sub-format's first two bytes are the plain format's tag.
                if (size < 40)
                    return std::nullopt;
                // The sub-format follows the 16 basic bytes, two of extension size, two of valid
                // bits and four of channel mask.
                format = Le16(fmt + 24);
            }
            const int channels = Le16(fmt + 2);
            const std::uint32_t rate = Le32(fmt + 4);
            const int bits = Le16(fmt + 14);
            blockAlign = Le16(fmt + 12);
            const bool plain = (format == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                               (format == FormatFloat && (bits == 32 || bits == 64));
            // The frame size must agree with the other fields: two channels of 16 bits need 4.
            // Passing this check also means blockAlign is not zero when it divides below.
            if (!plain || channels < 1 || channels > MaxChannels || rate == 0 || rate > 1'000'000 ||
                blockAlign != static_cast<std::uint32_t>(channels * bits / 8))
                return std::nullopt;
            facts = WavFacts{0.0, channels, static_cast<int>(rate)};
        } else if (Is(chunk, "data")) {
            if (!facts)
                return std::nullopt;
            // A header written before the length was known declares the most it can.
            const std::uint64_t present = std::min<std::uint64_t>(size, bytes.size() - body);
            // Only whole frames count. With 3000 bytes present at 2 per frame there are 1500
            // frames, or 1.5 seconds at 1000 Hz.
            const std::uint64_t frames = present / blockAlign;
            if (frames == 0)
                return std::nullopt;
            facts->length = static_cast<double>(frames) / facts->frequency;
            return facts;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    // The chunks ran out before any "data" was found.
    return std::nullopt;
}

} // namespace Platform
