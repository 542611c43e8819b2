/*
 * Prints the fields of a date as fixed-width text with a constant UTC suffix, whatever the value's
 * kind.
 */
#include "src/core/time/TimeFormatExtensions.h"

#include <cstdio>

namespace Orvane {

std::string TimeFormatExtensions::FormatForAnalytics(DateTime dateTime)
{
    // A four-digit year gives 23 characters plus the terminator, which fits.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", dateTime.Year(), dateTime.Month(),
                  dateTime.Day(), dateTime.Hour(), dateTime.Minute(), dateTime.Second());
    return text;
}

} // namespace Orvane
