/*
 * Builds the countdown texts from a time span. The layouts without days fold them into the total
 * hours, while the layouts with days print whole days followed by the hours left over. The
 * configurable layout walks from days down to seconds and decides at each counter whether to skip
 * it, print it or stop.
 */
#include "src/core/util/TimeSpanExtensions.h"

#include <cmath>
#include <cstdio>

namespace Orvane {

namespace {

// Totals go through single precision, as the countdowns always have.
long long WholeHours(TimeSpan span)
{
    // Rounds down to whole hours: 26 h 5 min is about 26.08 and gives 26.
    return static_cast<long long>(std::floor(static_cast<float>(span.TotalHours())));
}

long long WholeDays(TimeSpan span)
{
    return static_cast<long long>(std::floor(static_cast<float>(span.TotalDays())));
}

// At least two digits; the sign does not count as a digit.
std::string TwoDigits(long long value)
{
    char buffer[32];
    // The sign is printed apart from the padding, because %02 would count it towards the width: -5
    // becomes "-05" rather than "-5".
    std::snprintf(buffer, sizeof buffer, value < 0 ? "-%02lld" : "%02lld", value < 0 ? -value : value);
    return buffer;
}

} // namespace

std::string TimeSpanExtensions::ConvertToDefaultTimerText(TimeSpan span)
{
    return TwoDigits(WholeHours(span)) + " : " + TwoDigits(span.Minutes()) + " : " + TwoDigits(span.Seconds());
}

std::string TimeSpanExtensions::ConvertToShortTimerText(TimeSpan span)
{
    return TwoDigits(WholeHours(span)) + ":" + TwoDigits(span.Minutes()) + ":" + TwoDigits(span.Seconds());
}

std::string TimeSpanExtensions::ConvertToExtendedTimerText(TimeSpan span)
{
    return std::to_string(WholeDays(span)) + " d " + TwoDigits(span.Hours()) + " h " + TwoDigits(span.Minutes()) +
           " m " + TwoDigits(span.Seconds()) + " s";
}

std::string TimeSpanExtensions::ConvertToTimerTextWithDaysAndHoursOnly(TimeSpan span)
{
    return std::to_string(WholeDays(span)) + "d " + TwoDigits(span.Hours()) + "h";
}

std::string TimeSpanExtensions::ConvertToTestableTimerText(TimeSpan span, const std::vector<std::string>& texts,
                                                           int minCounters, int maxCounters, bool zerofill)
{
    const int counters[4] = {span.Days(), span.Hours(), span.Minutes(), span.Seconds()};
    std::string result;
    int shown = 0;
    for (int i = 0; i < 4; ++i) {
        // Skipping ends at the first counter shown, so later zeros stay: 1 day 3 minutes gives "1d
        // 0h 3m". With minCounters 1 the limit is 3, so a zero span still prints its seconds.
        if (shown == 0 && counters[i] <= 0 && i < 4 - minCounters)
            continue;
        if (shown > 0)
            result += ' ';
        result += zerofill ? TwoDigits(counters[i]) : std::to_string(counters[i]);
        // A list shorter than four leaves the remaining counters without a unit.
        if (static_cast<std::size_t>(i) < texts.size())
            result += texts[static_cast<std::size_t>(i)];
        // The limit is checked after printing, so a maxCounters of 0 still lets one counter
        // through.
        if (++shown >= maxCounters)
            break;
    }
    return result;
}

} // namespace Orvane
