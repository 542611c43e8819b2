#pragma once

#include <string>
#include <vector>

#include "src/core/util/TimeSpan.h"

namespace Orvane {

// Countdown texts; unit words come from the caller.
class TimeSpanExtensions final {
public:
    TimeSpanExtensions() = delete;

    static std::string ConvertToDefaultTimerText(TimeSpan span); // "26 : 05 : 07"
    static std::string ConvertToShortTimerText(TimeSpan span); // "26:05:07"
    static std::string ConvertToExtendedTimerText(TimeSpan span); // "1 d 02 h 05 m 07 s"
    static std::string ConvertToTimerTextWithDaysAndHoursOnly(TimeSpan span); // "1d 02h"
    // Days, hours, minutes and seconds with texts[0..3] after each; leading zero counters are
    // left out except the last minCounters, at most maxCounters are shown.
    static std::string ConvertToTestableTimerText(TimeSpan span, const std::vector<std::string>& texts, int minCounters,
                                                  int maxCounters, bool zerofill);

    static TimeSpan GetPositiveOrZero(TimeSpan span) { return span > TimeSpan::Zero() ? span : TimeSpan::Zero(); }
    static bool IsPositive(TimeSpan span) { return span > TimeSpan::Zero(); }
};

} // namespace Orvane
