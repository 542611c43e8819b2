#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvane {

// Code-point level helpers for the UTF-8 texts of the app.
class Utf8 final {
public:
    Utf8() = delete;

    static constexpr char32_t Invalid = 0xFFFD;

    // Decodes the code point at `position` and moves past it; malformed bytes give Invalid
    // and advance by one byte, so a walk always ends.
    static char32_t DecodeNext(std::string_view text, std::size_t& position);
    // The same, answering false on malformed bytes.
    static bool TryDecodeNext(std::string_view text, std::size_t& position, char32_t& codePoint);
    static void Append(std::string& out, char32_t codePoint);
    static bool IsValid(std::string_view text);

    static char32_t ToUpper(char32_t codePoint);
    static char32_t ToLower(char32_t codePoint);
    // The Unicode White_Space set.
    static bool IsWhiteSpace(char32_t codePoint);
};

} // namespace Orvane
