/*
 * Helpers for UTF-8 text: blank checks and capitalising work on decoded characters, while the
 * common prefix is compared byte by byte and then moved back to a character boundary.
 */
#include "src/core/util/StringExtensions.h"

#include "src/core/logging/Vessik.h"
#include "src/core/util/Utf8.h"

namespace Orvane {

bool StringExtensions::IsNullOrEmptyOrWhiteSpace(std::string_view text)
{
    std::size_t position = 0;
    // DecodeNext moves the position forward; empty text never enters the loop and counts as blank.
    while (position < text.size())
        if (!Utf8::IsWhiteSpace(Utf8::DecodeNext(text, position)))
            return false;
    return true;
}

std::string StringExtensions::FirstCharToUpperOrEmpty(std::string_view text)
{
    if (text.empty())
        return {};
    std::size_t position = 0;
    char32_t first;
    // Text whose first character can't be decoded is returned unchanged.
    if (!Utf8::TryDecodeNext(text, position, first))
        return std::string(text);
    std::string result;
    result.reserve(text.size() + 2);
    Utf8::Append(result, Utf8::ToUpper(first));
    result.append(text.substr(position));
    return result;
}

std::string StringExtensions::FindCommonPrefix(const std::vector<std::string>& texts)
{
    if (texts.empty())
        return {};
    std::string_view prefix = texts.front();
    for (std::size_t i = 1; i < texts.size() && !prefix.empty(); ++i) {
        const std::string_view other = texts[i];
        std::size_t length = 0;
        while (length < prefix.size() && length < other.size() && prefix[length] == other[length])
            ++length;
        prefix = prefix.substr(0, length);
    }
    // Back off to a character boundary when the texts differ inside a multi-byte character.
    std::size_t end = prefix.size();
    // Continuation bytes have the form 10xxxxxx. "café" and "cafè" share four bytes, but the byte
    // at index 4 is a continuation, so end steps back to 3 and leaves "caf".
    if (end < texts.front().size())
        while (end > 0 && (static_cast<unsigned char>(texts.front()[end]) & 0xC0) == 0x80)
            --end;
    return std::string(prefix.substr(0, end));
}

std::string StringExtensions::ContentBasedColorize(std::string_view text)
{
    std::string result = "<color=#";
    result += Logging::Vessik::GetColorStringFor(text);
    result += ">";
    result += text;
    result += "</color>";
    return result;
}

} // namespace Orvane
