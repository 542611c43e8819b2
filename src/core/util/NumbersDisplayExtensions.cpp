/*
 * Shortens integers for display with a k, M or B suffix and one decimal. To1kString picks the unit
 * by magnitude, and the helper builds the text with integer arithmetic alone, so nothing is
 * rounded up: 999999 gives "999.9k", not "1000.0k".
 */
#include "src/core/util/NumbersDisplayExtensions.h"

namespace Orvane::Extensions {

std::string NumbersDisplayExtensions::To1kString(std::int32_t number)
{
    // Widened first, because the smallest 32-bit value has no positive 32-bit counterpart.
    const std::int64_t magnitude = number < 0 ? -static_cast<std::int64_t>(number) : number;
    if (magnitude < 1000)
        return std::to_string(number);
    if (magnitude < 1'000'000)
        return ToFloorWithOneDecimalPoint(number, 1000, "k");
    if (magnitude < 1'000'000'000)
        return ToFloorWithOneDecimalPoint(number, 1'000'000, "M");
    return ToFloorWithOneDecimalPoint(number, 1'000'000'000, "B");
}

std::string NumbersDisplayExtensions::ToFloorWithOneDecimalPoint(std::int64_t number, std::int64_t divisor,
                                                                 std::string_view suffix)
{
    const std::int64_t tenth = divisor / 10;
    const std::int64_t whole = divisor == 0 ? 0 : number / divisor;
    const std::int64_t magnitude = number < 0 ? -number : number;
    // For 1999 and 1000 the tenth is 100, 1999 / 100 is 19, and the last digit 9 gives "1.9k". The
    // magnitude is used so that -1999 yields the digit 9 as well, the sign coming from the whole
    // part.
    const std::int64_t digit = tenth == 0 ? 0 : (magnitude / (tenth < 0 ? -tenth : tenth)) % 10;
    std::string result = std::to_string(whole);
    result += '.';
    result += static_cast<char>('0' + digit);
    result += suffix;
    return result;
}

} // namespace Orvane::Extensions
