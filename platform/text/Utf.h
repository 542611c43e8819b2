#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// Decodes one UTF-8 character at `pos` and moves past it. Malformed bytes, encoded surrogates
// and overlong forms give U+FFFD and advance by one byte, so a bad text never stops a label.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t codepoint);
void AppendUtf16(std::u16string& out, char32_t codepoint);
// UTF-16 units a text takes (invalid bytes count as one unit, as their replacement character).
std::size_t Utf16Length(std::string_view text);

} // namespace Platform
