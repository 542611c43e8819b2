#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src/core/util/DateTime.h"
#include "src/core/util/TimeSpan.h"

namespace Orvane {

// Unix-time conversions, day trimming and date texts. Differences to the epoch use the ticks
// as they are, whatever the kind.
class DateExtensions final {
public:
    DateExtensions() = delete;

    static const DateTime Epoch;

    // Rounded to the nearest second, halves to even.
    static std::int64_t ToUnixTimeSeconds(DateTime dateTime);
    static std::int64_t ToUnixTimeMilliseconds(DateTime dateTime);
    static std::int64_t TotalMinutes(DateTime dateTime);
    static TimeSpan CalculateTimeSpanFromUnixTimeStamp(DateTime dateTime);
    // Values beyond the representable dates give the first or last representable date.
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);
    static DateTime UnixMillisecondsToUtcDateTime(std::int64_t milliseconds);

    static DateTime GetDayDate(DateTime dateTime);
    // Cuts down to a whole multiple of the step; a zero step leaves the value as it is.
    static DateTime Trim(DateTime dateTime, std::int64_t roundTicks);

    // "dd.MM.yyyy" whatever the culture.
    static std::string ToShortDateStringCultureIndependent(DateTime dateTime);
    // Exactly "dd.MM.yyyy H:mm"; on any mismatch false and the default date-time.
    static bool TryParseToDate(std::string_view text, DateTime& dateTime);

    static std::string GetNumeralDeclensionForm(long long number, std::string_view oneStringForm,
                                                std::string_view twoStringForm, std::string_view fiveStringForm);
};

} // namespace Orvane
