/*
 * Builds small WAVE files byte by byte and checks what ReadUncompressedWav makes of them. A Layout
 * describes one file, Wav turns it into bytes, and each test runs a table of them: one of files
 * whose facts must come out exactly, one of files that must give nothing. Defaults describe 16-bit
 * stereo PCM at 44100 Hz, so a case names only what differs.
 */
#include "platform/media/audio/WavHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
namespace {

struct Layout {
    std::uint16_t format = 1;
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    // Set apart from writtenData to imitate a file cut short, or one whose length was unknown when
    // its header was written.
    std::uint32_t declaredData = 0; // 0: what is written
    std::uint32_t writtenData = 0;
    bool extensible = false;
    std::string before{}; // a chunk ahead of "fmt ", odd sizes padded
    bool dataFirst = false;
};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // The cast keeps the low byte, which goes first, as WAVE files are little-endian.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void Tag(std::vector<std::uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

std::vector<std::uint8_t> Wav(const Layout& l)
{
    std::vector<std::uint8_t> fmt;
    // Bytes in one frame: two channels of 16 bits make 4.
    const std::uint16_t align = static_cast<std::uint16_t>(l.channels * l.bits / 8);
    Put16(fmt, l.extensible ? 0xFFFE : l.format);
    Put16(fmt, l.channels);
    Put32(fmt, l.rate);
    Put32(fmt, l.rate * align);
    Put16(fmt, align);
    Put16(fmt, l.bits);
    if (l.extensible) {
        // The 22 bytes that follow in the extended form: valid bits, channel mask and the 16-byte
        // sub-format, which begins with the plain format's tag. With the 18 before them they make
        // 40.
        Put16(fmt, 22);
        Put16(fmt, l.bits);
        Put32(fmt, 3);
        Put16(fmt, l.format);
        fmt.resize(40, 0x11); // the rest of the sub-format's GUID
    }
    std::vector<std::uint8_t> data;
    Tag(data, "data");
    // A declared size of 0 falls back to the written one, so an empty data chunk declares 0 as
    // well.
    Put32(data, l.declaredData != 0 ? l.declaredData : l.writtenData);
    data.resize(data.size() + l.writtenData, 0x40);

    std::vector<std::uint8_t> out;
    Tag(out, "RIFF");
    Put32(out, 0); // readers do not rely on the RIFF size
    Tag(out, "WAVE");
    if (!l.before.empty()) {
        Tag(out, "LIST");
        Put32(out, static_cast<std::uint32_t>(l.before.size()));
        out.insert(out.end(), l.before.begin(), l.before.end());
        // The size above stays odd while a padding byte follows: "abc" declares 3 and takes 4, and
        // a reader that misses this loses step with the chunks.
        if (l.before.size() % 2 != 0)
            out.push_back(0);
    }
    if (l.dataFirst)
        out.insert(out.end(), data.begin(), data.end());
    Tag(out, "fmt ");
    Put32(out, static_cast<std::uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    if (!l.dataFirst)
        out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(WavHeader, PlainSamplesTellTheirLengthChannelsAndRateFromTheHeader)
{
    struct Case {
        const char* name;
        Layout layout;
        double length;
        int channels;
        int rate;
    };
    // Each length is the bytes present over frame size and rate. The first case holds 352800 bytes
    // in frames of 4, so 88200 frames, or 2 seconds at 44100 Hz; the cut one holds 3000 of its
    // declared 8000 bytes, hence 1.5.
    const std::vector<Case> cases{
        {"16-bit stereo", {.writtenData = 44100 * 4 * 2}, 2.0, 2, 44100},
        {"8-bit mono", {.channels = 1, .rate = 8000, .bits = 8, .writtenData = 4000}, 0.5, 1, 8000},
        {"24-bit in the extensible form",
         {.rate = 48000, .bits = 24, .writtenData = 48000 * 6, .extensible = true},
         1.0,
         2,
         48000},
        {"float", {.format = 3, .channels = 1, .rate = 1000, .bits = 32, .writtenData = 4000}, 1.0, 1, 1000},
        {"cut short: what arrived",
         {.channels = 1, .rate = 1000, .declaredData = 8000, .writtenData = 3000},
         1.5,
         1,
         1000},
        {"length unknown when written",
         {.channels = 1, .rate = 1000, .declaredData = 0xFFFFFFFF, .writtenData = 500},
         0.25,
         1,
         1000},
        {"an odd chunk ahead", {.channels = 1, .rate = 1000, .writtenData = 2000, .before = "abc"}, 1.0, 1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto facts = ReadUncompressedWav(Wav(c.layout));
        ASSERT_TRUE(facts.has_value());
        EXPECT_DOUBLE_EQ(facts->length, c.length);
        EXPECT_EQ(facts->channels, c.channels);
        EXPECT_EQ(facts->frequency, c.rate);
    }
}

TEST(WavHeader, AnythingElseIsLeftToTheDecoder)
{
    // Format 2 is not among the plain ones, so the tag alone is enough to refuse it.
    std::vector<std::uint8_t> adpcm = Wav({.format = 2, .bits = 4, .writtenData = 1000});
    std::vector<std::uint8_t> mislaid = Wav({.writtenData = 1000});
    mislaid[8] = 'A'; // "AAVE"
    std::vector<std::uint8_t> fmtCut = Wav({.writtenData = 1000});
    // The format's fields start at byte 20 and need 16 bytes, so a file of 30 ends inside them.
    fmtCut.resize(30);
    const std::string text = "{\"data\": []}";
    // Three bytes are less than one frame of 4, so that case counts no frames, just like the empty
    // data chunk. The last case has no bytes at all and must be refused before any tag is
    // compared.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases{
        {"compressed", adpcm},
        {"no channels", Wav({.channels = 0, .writtenData = 1000})},
        {"no rate", Wav({.rate = 0, .writtenData = 1000})},
        {"not a WAVE", mislaid},
        {"samples before their format", Wav({.writtenData = 1000, .dataFirst = true})},
        {"no samples", Wav({.writtenData = 0})},
        {"less than one frame", Wav({.writtenData = 3})},
        {"its format cut off", fmtCut},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"nothing", {}},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ReadUncompressedWav(bytes).has_value());
    }
}

} // namespace
} // namespace Platform
