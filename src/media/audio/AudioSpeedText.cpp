/*
 * Turns a speed into locale-independent text, spelling the non-finite values by hand.
 */
#include "src/media/audio/AudioSpeedText.h"

#include <charconv>
#include <cmath>

namespace Orvane::Media {

std::string SpeedText(float speed)
{
    if (std::isnan(speed))
        return "NaN";
    if (std::isinf(speed))
        return speed > 0 ? "Infinity" : "-Infinity";
    // Long forms such as -1.234567e-38 take 13 characters, well within the buffer.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, speed, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

} // namespace Orvane::Media
