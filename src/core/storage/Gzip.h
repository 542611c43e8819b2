#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

} // namespace Orvane::StorageSystem
