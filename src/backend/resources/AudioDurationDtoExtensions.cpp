#include "src/backend/resources/AudioDurationDtoExtensions.h"

#include "src/core/util/TimeSpan.h"

#include <cstdio>
#include <cstdlib>

namespace Orvane::Protocol {

std::string AudioDurationDtoExtensions::GetFormattedDuration(const AudioDurationDto& duration)
{
    const TimeSpan span = TimeSpan::FromSeconds(duration.maxPosition);
    // Like a custom time-span format, the parts are shown without a sign.
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", std::abs(span.Minutes()), std::abs(span.Seconds()));
    return text;
}

} // namespace Orvane::Protocol
