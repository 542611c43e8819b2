/*
 * Parses a decimal int from text without depending on the locale. The output is zeroed first and
 * written again only after the last character has been accepted, so a failure leaves 0.
 */
#include "src/core/util/DictionaryExtensions.h"

#include <cstdint>
#include <limits>

namespace Orvane {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

bool DictionaryExtensions::TryParseInt(std::string_view text, int& value)
{
    value = 0;
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    // Catches empty text, blanks alone and a lone sign.
    if (begin == end)
        return false;
    std::int64_t magnitude = 0;
    // The negative side reaches one further, to 2147483648 for a 32-bit int, which is why the
    // magnitude is kept in 64 bits.
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Testing after each digit stops long inputs before the 64-bit magnitude itself could
        // overflow.
        if (magnitude > limit)
            return false;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace Orvane
