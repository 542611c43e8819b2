#include "src/core/storage/Gzip.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include <libdeflate.h>
#include <zlib.h>

namespace Orvane::StorageSystem {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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

} // namespace

std::string Gzip::ToBase64(std::string_view bytes)
{
    std::string out;
    out.resize((bytes.size() + 2) / 3 * 4);
    std::size_t o = 0;
    std::size_t i = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out[o++] = Alphabet[(v >> 18) & 63];
        out[o++] = Alphabet[(v >> 12) & 63];
        out[o++] = Alphabet[(v >> 6) & 63];
        out[o++] = Alphabet[v & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t v = data[i] << 16;
        if (rest == 2)
            v |= data[i + 1] << 8;
        out[o++] = Alphabet[(v >> 18) & 63];
        out[o++] = Alphabet[(v >> 12) & 63];
        out[o++] = rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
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
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                values[k] = 0;
                ++padding;
                continue;
            }
            // -1 in the table marks a character outside the alphabet.
            values[k] = DecodeTable[static_cast<unsigned char>(c)]; // NOLINT(bugprone-signed-char-misuse)
            if (values[k] < 0 || padding > 0)
                throw std::runtime_error("Invalid base64 text: unexpected character");
        }
        const std::uint32_t v = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        if (padding < 2)
            out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (padding < 1)
            out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

std::vector<std::uint8_t> Gzip::Compress(std::string_view bytes, int level)
{
    // libdeflate compresses a whole buffer at once, about twice as fast as zlib and smaller.
    const int deflateLevel = level == DefaultLevel ? 6 : level;
    if (deflateLevel < 0 || deflateLevel > 12)
        throw std::runtime_error("Unable to start gzip compression at level " + std::to_string(level));
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(deflateLevel), libdeflate_free_compressor);
    if (!compressor)
        throw std::runtime_error("Unable to start gzip compression");
    std::vector<std::uint8_t> out(libdeflate_gzip_compress_bound(compressor.get(), bytes.size()));
    const std::size_t written =
        libdeflate_gzip_compress(compressor.get(), bytes.data(), bytes.size(), out.data(), out.size());
    if (written == 0)
        throw std::runtime_error("Unable to compress with gzip");
    out.resize(written);
    return out;
}

std::string Gzip::Decompress(std::string_view gzipBytes)
{
    // The trailer holds the text's length (modulo 2^32), so one buffer of that size takes it
    // whole; a stream whose trailer says otherwise goes through zlib's streaming reader.
    if (gzipBytes.size() >= 18) {
        const auto* tail = reinterpret_cast<const unsigned char*>(gzipBytes.data() + gzipBytes.size() - 4);
        const std::size_t expected = tail[0] | (tail[1] << 8) | (tail[2] << 16) | (std::size_t{tail[3]} << 24);
        // Deflate expands at most about 1032 times; a damaged trailer must not size the buffer.
        if (expected > gzipBytes.size() * 1032)
            return DecompressStreaming(gzipBytes);
        std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
            libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
        if (decompressor) {
            std::string out(expected, '\0');
            std::size_t inUsed = 0;
            std::size_t outUsed = 0;
            const auto result = libdeflate_gzip_decompress_ex(decompressor.get(), gzipBytes.data(), gzipBytes.size(),
                                                              out.data(), out.size(), &inUsed, &outUsed);
            if (result == LIBDEFLATE_SUCCESS) {
                out.resize(outUsed);
                return out;
            }
            if (result == LIBDEFLATE_BAD_DATA)
                throw std::runtime_error("Invalid gzip stream");
        }
    }
    return DecompressStreaming(gzipBytes);
}

std::string Gzip::DecompressStreaming(std::string_view gzipBytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK)
        throw std::runtime_error("Unable to start gzip decompression");
    std::string out;
    std::array<char, std::size_t{64} * 1024> chunk;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzipBytes.data()));
    stream.avail_in = static_cast<uInt>(gzipBytes.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            inflateEnd(&stream);
            throw std::runtime_error(result == Z_BUF_ERROR ? "Truncated gzip stream" : "Invalid gzip stream");
        }
        out.append(chunk.data(), chunk.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    return out;
}

std::string Gzip::CompressBase64(std::string_view text, int level)
{
    const auto compressed = Compress(text, level);
    return ToBase64(std::string_view(reinterpret_cast<const char*>(compressed.data()), compressed.size()));
}

std::string Gzip::DecompressBase64(std::string_view text)
{
    return Decompress(FromBase64(text));
}

} // namespace Orvane::StorageSystem
