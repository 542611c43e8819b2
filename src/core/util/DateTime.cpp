/*
 * Converts between calendar components and a tick count in the Gregorian calendar. The constructor
 * counts the days before the year, the month and the day, then adds the time of day; Split undoes
 * the day part, and Year, Month and Day each run it afresh. Both directions share the two
 * cumulative month tables, so these must stay consistent with IsLeapYear.
 */
#include "src/core/util/DateTime.h"

namespace Orvane {

namespace {

// Entry m is the number of days up to the end of month m, so entry m - 1 is where month m starts.
constexpr int DaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int DaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

std::int64_t DaysBeforeYear(int year)
{
    // Counts completed years only: for year 5 it is 4 * 365 + 1 = 1461 days, the one leap day
    // being that of year 4.
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

} // namespace

bool DateTime::IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month)
{
    const auto* table = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return table[month] - table[month - 1];
}

bool DateTime::IsValidDate(int year, int month, int day)
{
    // The month is tested before DaysInMonth runs, because that call uses it as a table index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : _kind(kind)
{
    const auto* table = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    const std::int64_t days = DaysBeforeYear(year) + table[month - 1] + day - 1;
    _ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

void DateTime::Split(int& year, int& month, int& day) const
{
    // Gregorian cycles: 400 years = 146097 days, 100 years = 36524, 4 years = 1461.
    std::int64_t n = _ticks / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    std::int64_t y100 = n / 36524;
    // The last day of a 400-year cycle is day 146096, and 146096 / 36524 gives 4, one century too
    // many. Held at 3, the rest works out to 31 December of year 400.
    if (y100 == 4)
        y100 = 3;
    n -= y100 * 36524;
    const std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    std::int64_t y1 = n / 365;
    // Same edge for the last day of a leap year: day 1460 of a four-year cycle would otherwise
    // open a fifth year.
    if (y1 == 4)
        y1 = 3;
    n -= y1 * 365;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const auto* table = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    int m = 1;
    // n is now the zero-based day of the year. 5 March of a leap year is 64: it passes 31 and 60
    // but not 91, so the month is 3 and the day 64 - 60 + 1 = 5.
    while (n >= table[m])
        ++m;
    month = m;
    day = static_cast<int>(n - table[m - 1] + 1);
}

int DateTime::Year() const
{
    int y, m, d;
    Split(y, m, d);
    return y;
}

int DateTime::Month() const
{
    int y, m, d;
    Split(y, m, d);
    return m;
}

int DateTime::Day() const
{
    int y, m, d;
    Split(y, m, d);
    return d;
}

} // namespace Orvane
