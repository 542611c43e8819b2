#include "src/core/storage/Gzip.h"

#include <array>
#include <stdexcept>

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
            values[k] = DecodeTable[static_cast<unsigned char>(c)];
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
    static_assert(DefaultLevel == Z_DEFAULT_COMPRESSION && FastestLevel == Z_BEST_SPEED);
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("Unable to start gzip compression");
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("Unable to compress with gzip");
    out.resize(written);
    return out;
}

std::string Gzip::Decompress(std::string_view gzipBytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK)
        throw std::runtime_error("Unable to start gzip decompression");
    std::string out;
    std::array<char, 64 * 1024> chunk;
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
