#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace Orvane::StorageSystem {

// Text to base64 of gzip of its UTF-8 bytes and back. Failures throw std::runtime_error.
class Gzip final {
public:
    Gzip() = delete;

    static constexpr int DefaultLevel = -1;
    static constexpr int FastestLevel = 1;

    static std::string CompressBase64(std::string_view text, int level = DefaultLevel);
    static std::string DecompressBase64(std::string_view text);

    // A complete gzip stream; level 6 (the usual default) unless told otherwise, 0 to 12.
    static std::vector<std::uint8_t> Compress(std::string_view bytes, int level = DefaultLevel);
    // The first gzip member of the bytes; what follows it is ignored.
    static std::string Decompress(std::string_view gzipBytes);

    // Standard alphabet with "=" padding, no line breaks.
    static std::string ToBase64(std::string_view bytes);
    static std::string FromBase64(std::string_view text);

private:
    static std::string DecompressStreaming(std::string_view gzipBytes);
};

// Text after text to base64 of gzip, into buffers it keeps, so that a file saved over and
// over costs no allocation after its first save. One thread at a time.
class GzipEncoder {
public:
    // 0 to 12, or Gzip::DefaultLevel.
    explicit GzipEncoder(int level = Gzip::DefaultLevel);
    ~GzipEncoder();
    GzipEncoder(const GzipEncoder&) = delete;
    GzipEncoder& operator=(const GzipEncoder&) = delete;

    // The complete gzip stream of `bytes`, valid until the next call.
    std::string_view Compress(std::string_view bytes);
    // Replaces `out` by the base64 text of Compress(text); `out` keeps its capacity, with room
    // for a few more characters.
    void CompressBase64(std::string_view text, std::string& out);

private:
    struct FreeCompressor {
        void operator()(libdeflate_compressor* compressor) const;
    };
    std::unique_ptr<libdeflate_compressor, FreeCompressor> _compressor;
    // Left uninitialised: every byte handed out was written by the compressor.
    std::unique_ptr<char[]> _gzip;
    std::size_t _capacity = 0;
};

} // namespace Orvane::StorageSystem
