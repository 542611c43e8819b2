/*
 * Writes a float as text for a placeholder, naming NaN and the infinities itself because
 * std::to_chars would spell them "nan" and "inf".
 */
#include "src/core/localization/LocPair.h"

#include <charconv>
#include <cmath>

namespace Orvane::Localization {

std::string LocPair::NumberText(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

} // namespace Orvane::Localization
