/*
 * Builds paths in two ways: Format puts numbers into a template, and Segment encodes free text so
 * that it stays one segment.
 */
#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string RequestPath::Format(std::string_view pathTemplate, std::initializer_list<std::int64_t> ids)
{
    std::string path;
    // Eight characters per id is only an estimate; the string grows when ids are longer.
    path.reserve(pathTemplate.size() + 8 * ids.size());
    std::size_t i = 0;
    while (i < pathTemplate.size()) {
        if (pathTemplate[i] == '{') {
            std::size_t index = 0;
            std::size_t end = i + 1;
            // Stopping once index exceeds the id count keeps a long number from overflowing. With
            // one id, "{99}" stops after the first 9, finds no "}" and is copied as text.
            while (end < pathTemplate.size() && IsDigit(pathTemplate[end]) && index <= ids.size())
                index = index * 10 + static_cast<std::size_t>(pathTemplate[end++] - '0');
            if (end > i + 1 && end < pathTemplate.size() && pathTemplate[end] == '}' && index < ids.size()) {
                path += std::to_string(*(ids.begin() + index));
                i = end + 1;
                continue;
            }
        }
        path += pathTemplate[i++];
    }
    return path;
}

std::string RequestPath::Segment(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    // True only for text made wholly of dots; "a..b" keeps its dots.
    const bool dotSegment = !text.empty() && text.find_first_not_of('.') == std::string_view::npos;
    std::string segment;
    segment.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so bytes from 0x80 up give table indexes from 0 to 15: 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(ch) || c == '-' || c == '_' ||
                          c == '~' || (c == '.' && !dotSegment);
        if (kept) {
            segment += ch;
        } else {
            segment += '%';
            segment += Hex[c >> 4];
            segment += Hex[c & 0x0F];
        }
    }
    return segment;
}

} // namespace Orvane::Protocol
