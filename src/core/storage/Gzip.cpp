/*
 * Packs bytes into gzip and base64 and unpacks them again, holding whole buffers in memory.
 * CompressBase64 lets a GzipEncoder produce the stream and then writes it as base64 through a
 * lookup table. DecompressBase64 goes the other way: Decompress first tries libdeflate with a
 * buffer sized from the gzip trailer, and turns to zlib's streaming reader when that does not work
 * out. An encoder keeps its compressor and output buffer between calls, so the view returned by
 * its Compress is good only until the next call or the encoder's end. Malformed input is reported
 * as std::runtime_error.
 */
#include "src/core/storage/Gzip.h"

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include <libdeflate.h>
#include <zlib.h>

namespace Orvane::StorageSystem {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte value starts as -1 and the 64 alphabet characters then get their position, so 'A'
// gives 0 and '/' gives 63. Indexing by unsigned char keeps bytes above 127 inside the table.
constexpr std::array<std::int8_t, 256> MakeDecodeTable()
{
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto DecodeTable = MakeDecodeTable();

// 15 window bits + 16 selects the gzip wrapper.
constexpr int GzipWindowBits = 15 + 16;

// Both characters of every 12-bit group, so that three bytes take two lookups instead of four.
constexpr std::size_t Groups = 4096;

constexpr std::array<char, 2 * Groups> MakePairTable()
{
    std::array<char, 2 * Groups> table{};
    for (std::size_t group = 0; group < Groups; ++group) {
        // Group 66 has 66 >> 6 = 1 and 66 & 63 = 2, so "BC" is stored at 132 and 133.
        table[2 * group] = Alphabet[group >> 6];
        table[2 * group + 1] = Alphabet[group & 63];
    }
    return table;
}

constexpr auto PairTable = MakePairTable();

// `out` holds (size + 2) / 3 * 4 characters.
void EncodeBase64(std::string_view bytes, char* out)
{
    std::size_t o = 0;
    std::size_t i = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        // "Man" makes 0x4D616E: the upper half 0x4D6 looks up "TW" and the lower half 0x16E "Fu".
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        std::memcpy(out + o, &PairTable[std::size_t{2} * (v >> 12)], 2);
        std::memcpy(out + o + 2, &PairTable[std::size_t{2} * (v & 0xFFF)], 2);
    }
    // One or two bytes are left over. "M" becomes "TQ==" and "Ma" becomes "TWE=", with the missing
    // bytes counted as zero bits.
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t v = data[i] << 16;
        if (rest == 2)
            v |= data[i + 1] << 8;
        out[o++] = Alphabet[(v >> 18) & 63];
        out[o++] = Alphabet[(v >> 12) & 63];
        out[o++] = rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
}

constexpr std::size_t Base64Size(std::size_t bytes)
{
    // Rounds up to whole groups: 0 bytes need 0 characters, 3 need 4, and 4 need 8.
    return (bytes + 2) / 3 * 4;
}

} // namespace

std::string Gzip::ToBase64(std::string_view bytes)
{
    std::string out(Base64Size(bytes.size()), '\0');
    EncodeBase64(bytes, out.data());
    return out;
}

std::string Gzip::FromBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        throw std::runtime_error("Invalid base64 text: its length is not a multiple of 4");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding is accepted only as the third or fourth character of the last group.
            // Anywhere else '=' falls through to the table, which holds -1 for it, and is refused.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                values[k] = 0;
                ++padding;
                continue;
            }
            // -1 in the table marks a character outside the alphabet.
            values[k] = DecodeTable[static_cast<unsigned char>(c)]; // NOLINT(bugprone-signed-char-misuse)
            // The second test refuses a character after padding, as in "TQ=u".
            if (values[k] < 0 || padding > 0)
                throw std::runtime_error("Invalid base64 text: unexpected character");
        }
        const std::uint32_t v = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        // Two '=' leave one byte and one '=' leaves two, so "TQ==" yields just "M".
        if (padding < 2)
            out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (padding < 1)
            out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

std::vector<std::uint8_t> Gzip::Compress(std::string_view bytes, int level)
{
    GzipEncoder encoder(level);
    const std::string_view stream = encoder.Compress(bytes);
    // Copies the stream, because the buffer behind the view goes away with the local encoder.
    return {stream.begin(), stream.end()};
}

std::string Gzip::Decompress(std::string_view gzipBytes)
{
    // The trailer holds the text's length (modulo 2^32), so one buffer of that size takes it
    // whole; a stream whose trailer says otherwise goes through zlib's streaming reader.
    if (gzipBytes.size() >= 18) {
        // A gzip stream has at least 10 header and 8 trailer bytes, hence the limit of 18. The
        // length is little-endian: 0, 1, 0, 0 means 256. The last byte is widened first, so that
        // shifting it by 24 cannot reach an int's sign bit.
        const auto* tail = reinterpret_cast<const unsigned char*>(gzipBytes.data() + gzipBytes.size() - 4);
        const std::size_t expected = tail[0] | (tail[1] << 8) | (tail[2] << 16) | (std::size_t{tail[3]} << 24);
        // Deflate expands at most about 1032 times; a damaged trailer must not size the buffer.
        if (expected > gzipBytes.size() * 1032)
            return DecompressStreaming(gzipBytes);
        std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
            libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
        // Without a decompressor the streaming reader below still does the work.
        if (decompressor) {
            std::string out(expected, '\0');
            std::size_t inUsed = 0;
            std::size_t outUsed = 0;
            const auto result = libdeflate_gzip_decompress_ex(decompressor.get(), gzipBytes.data(), gzipBytes.size(),
                                                              out.data(), out.size(), &inUsed, &outUsed);
            if (result == LIBDEFLATE_SUCCESS) {
                // Given outUsed, libdeflate accepts less output than the buffer holds, so the rest
                // is cut off.
                out.resize(outUsed);
                return out;
            }
            // Damaged data ends here. Other results, such as too little space for a length the
            // trailer understated, go on to the streaming reader.
            if (result == LIBDEFLATE_BAD_DATA)
                throw std::runtime_error("Invalid gzip stream");
        }
    }
    return DecompressStreaming(gzipBytes);
}

std::string Gzip::DecompressStreaming(std::string_view gzipBytes)
{
    // Zeroed fields make zlib use its own allocation functions.
    z_stream stream{};
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK)
        throw std::runtime_error("Unable to start gzip decompression");
    std::string out;
    std::array<char, std::size_t{64} * 1024> chunk;
    // The cast only satisfies zlib's field type; inflate does not write to its input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzipBytes.data()));
    stream.avail_in = static_cast<uInt>(gzipBytes.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR means no progress was possible: the input ran out before the end of the
        // stream. The state is released by hand, since nothing else frees it on a throw.
        if (result != Z_OK && result != Z_STREAM_END) {
            inflateEnd(&stream);
            throw std::runtime_error(result == Z_BUF_ERROR ? "Truncated gzip stream" : "Invalid gzip stream");
        }
        // avail_out is the unused part of the chunk, so the difference is what this round
        // produced.
        out.append(chunk.data(), chunk.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    return out;
}

std::string Gzip::CompressBase64(std::string_view text, int level)
{
    GzipEncoder encoder(level);
    std::string out;
    encoder.CompressBase64(text, out);
    return out;
}

std::string Gzip::DecompressBase64(std::string_view text)
{
    return Decompress(FromBase64(text));
}

void GzipEncoder::FreeCompressor::operator()(libdeflate_compressor* compressor) const
{
    libdeflate_free_compressor(compressor);
}

GzipEncoder::GzipEncoder(int level)
{
    // libdeflate compresses a whole buffer at once, about twice as fast as zlib and smaller.
    const int deflateLevel = level == Gzip::DefaultLevel ? 6 : level;
    // These are the levels libdeflate knows; the default was already mapped to 6 above.
    if (deflateLevel < 0 || deflateLevel > 12)
        throw std::runtime_error("Unable to start gzip compression at level " + std::to_string(level));
    _compressor.reset(libdeflate_alloc_compressor(deflateLevel));
    if (!_compressor)
        throw std::runtime_error("Unable to start gzip compression");
}

GzipEncoder::~GzipEncoder() = default;

std::string_view GzipEncoder::Compress(std::string_view bytes)
{
    // The bound covers the worst case for this input size, so a buffer this large cannot be too
    // small.
    const std::size_t bound = libdeflate_gzip_compress_bound(_compressor.get(), bytes.size());
    // With a bound of 800 the buffer gets 900, and later inputs with a bound up to 900 reuse it.
    if (bound > _capacity) {
        // Some room to grow, so that a file growing by a record does not reallocate each save.
        const std::size_t capacity = bound + bound / 8;
        // The old bytes are not copied, as each call writes its stream from the start. The
        // capacity is updated only after the allocation, so a throwing new leaves buffer and
        // capacity in step.
        _gzip.reset(new char[capacity]); // NOLINT(cppcoreguidelines-owning-memory)
        _capacity = capacity;
    }
    const std::size_t written =
        libdeflate_gzip_compress(_compressor.get(), bytes.data(), bytes.size(), _gzip.get(), _capacity);
    // libdeflate reports output that did not fit as 0 bytes.
    if (written == 0)
        throw std::runtime_error("Unable to compress with gzip");
    return {_gzip.get(), written};
}

void GzipEncoder::CompressBase64(std::string_view text, std::string& out)
{
    // The view points into the encoder's own buffer, so it must be encoded before the next
    // Compress.
    const std::string_view stream = Compress(text);
    const std::size_t size = Base64Size(stream.size());
    out.reserve(size + 32);
    // Only characters beyond the previous text are zero-filled before being overwritten.
    out.resize(size);
    EncodeBase64(stream, out.data());
}

} // namespace Orvane::StorageSystem
