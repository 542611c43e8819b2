#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/core/util/DateTime.h"
#include "src/core/util/TimeSpan.h"

namespace Orvane::Json {

// The text forms of dates and spans that records and preferences keep.
class DateTimeFormats final {
public:
    DateTimeFormats() = delete;

    // "2024-03-05T07:08:09.1234567Z": UTC ends in "Z", local time carries its offset,
    // an unspecified kind has no suffix; the fraction is left out when zero.
    static std::string FormatIso8601(DateTime value);
    // Date, optional time with fraction, optional "Z" or offset. An offset gives the UTC
    // instant (kind Utc); no suffix gives kind Unspecified.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    // Constant form [-][d.]hh:mm:ss[.fffffff].
    static std::string FormatTimeSpan(TimeSpan value);
    // [-]d or [-][d.]hh:mm[:ss[.f…]], blanks around allowed.
    static std::optional<TimeSpan> ParseTimeSpan(std::string_view text);

    // Unspecified counts as local for ToUniversal and as UTC for ToLocal.
    static DateTime ToUniversal(DateTime value);
    static DateTime ToLocal(DateTime value);
};

} // namespace Orvane::Json
