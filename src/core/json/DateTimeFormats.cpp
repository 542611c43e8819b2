/*
 * Turns dates and spans into text and back, and shifts dates between local time and UTC. Both
 * parsers trim the text, walk it once with a Cursor and return nullopt unless all of it fits the
 * form. Dates and spans are counted in ticks, ten million to the second, which is why fractions
 * have seven digits. Offsets for local time come from the C library for the date in question, so
 * those results depend on the zone set on the machine.
 */
#include "src/core/json/DateTimeFormats.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>

namespace Orvane::Json {

namespace {

// Ticks at the start of 1970; taking them off a date's ticks leaves the ticks since the Unix
// epoch.
constexpr std::int64_t EpochTicks = 621'355'968'000'000'000;

// A zone shift at either end of the calendar stops at the limit instead of leaving the range.
std::int64_t ClampTicks(std::int64_t ticks)
{
    return std::clamp(ticks, DateTime::MinTicks, DateTime::MaxTicks);
}

// Rounds down rather than towards zero. Half a second before 1970 is -5,000,000 ticks: plain
// division by 10,000,000 gives second 0, this gives -1, the second the instant lies in.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Offset of local time from UTC, in seconds, at the given UTC second.
long OffsetAtUtc(std::int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // Without an answer from the C library the time is treated as UTC.
    if (!localtime_r(&t, &local))
        return 0;
    return local.tm_gmtoff;
}

// Offset that applies to a local wall-clock time.
long OffsetAtLocal(DateTime local)
{
    std::tm wall{};
    // struct tm counts years from 1900 and months from 0.
    wall.tm_year = local.Year() - 1900;
    wall.tm_mon = local.Month() - 1;
    wall.tm_mday = local.Day();
    wall.tm_hour = local.Hour();
    wall.tm_min = local.Minute();
    wall.tm_sec = local.Second();
    // A negative value makes mktime work out by itself whether daylight saving time applies on
    // that date.
    wall.tm_isdst = -1;
    const std::time_t t = std::mktime(&wall);
    if (t == static_cast<std::time_t>(-1))
        return 0;
    // mktime has filled this in for the zone rule it settled on.
    return wall.tm_gmtoff;
}

// Forward-only reader over text it does not own. A failed Take leaves the position alone, so
// alternatives can be tried in turn; a failed digit read may have moved it, so the parsers give up
// at that point.
class Cursor {
public:
    explicit Cursor(std::string_view text) : _text(text) { }
    bool AtEnd() const { return _pos >= _text.size(); }
    // The null character at the end matches no digit and no separator, so the readers below need
    // no bounds check of their own.
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++_pos;
        return true;
    }
    // Exactly `count` digits.
    bool Digits(int count, int& value)
    {
        value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = Peek();
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
            ++_pos;
        }
        return true;
    }
    // One or more digits; false on none or overflow.
    bool Number(std::int64_t& value, int& count)
    {
        value = 0;
        count = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            // Checked before multiplying, so that value * 10 + 9 still fits in 64 bits.
            if (value > (std::numeric_limits<std::int64_t>::max() - 9) / 10)
                return false;
            value = value * 10 + (Peek() - '0');
            ++_pos;
            ++count;
        }
        return count > 0;
    }
    // Fraction digits as ticks (first seven digits count).
    bool Fraction(std::int64_t& ticks)
    {
        ticks = 0;
        int count = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            // Digits past the seventh are read but dropped, not rounded: "123456789" gives 1234567
            // ticks.
            if (count < 7)
                ticks = ticks * 10 + (Peek() - '0');
            ++count;
            ++_pos;
        }
        // Pads a short fraction to seven digits: "5" becomes 5,000,000 ticks, half a second.
        for (int i = count; i < 7; ++i)
            ticks *= 10;
        return count > 0;
    }

private:
    std::string_view _text;
    std::size_t _pos = 0;
};

// Strips spaces and tabs alone; a line break stays and makes the parse fail.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

DateTime DateTimeFormats::ToUniversal(DateTime value)
{
    if (value.Kind() == DateTimeKind::Utc)
        return value;
    // Local time is UTC plus the offset, so it is subtracted: 09:08 at two hours east becomes
    // 07:08.
    const long offset = OffsetAtLocal(value);
    return DateTime(ClampTicks(value.Ticks() - offset * TimeSpan::TicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTimeFormats::ToLocal(DateTime value)
{
    if (value.Kind() == DateTimeKind::Local)
        return value;
    // The offset is looked up by the UTC second, which has no gap or repeated hour when clocks
    // change. The floor keeps this right for dates before 1970.
    const long offset = OffsetAtUtc(FloorDiv(value.Ticks() - EpochTicks, TimeSpan::TicksPerSecond));
    return DateTime(ClampTicks(value.Ticks() + offset * TimeSpan::TicksPerSecond), DateTimeKind::Local);
}

std::string DateTimeFormats::FormatIso8601(DateTime value)
{
    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", value.Year(), value.Month(),
                               value.Day(), value.Hour(), value.Minute(), value.Second());
    std::string text(buffer, static_cast<std::size_t>(length));
    // 1,200,000 ticks print as ".1200000" and are cut to ".12". The fraction is not zero here, so
    // the loop meets a nonzero digit before it reaches the dot.
    if (const auto fraction = value.Ticks() % TimeSpan::TicksPerSecond; fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
        std::string digits(buffer);
        while (digits.back() == '0')
            digits.pop_back();
        text += digits;
    }
    switch (value.Kind()) {
    case DateTimeKind::Utc:
        text += 'Z';
        break;
    case DateTimeKind::Local: {
        const long offset = OffsetAtLocal(value);
        // The sign is split off first so that hours and minutes are both positive: -12,600 seconds
        // is 210 minutes and prints as "-03:30".
        const long minutes = (offset < 0 ? -offset : offset) / 60;
        length =
            std::snprintf(buffer, sizeof buffer, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
        text.append(buffer, static_cast<std::size_t>(length));
        break;
    }
    case DateTimeKind::Unspecified:
        break;
    }
    return text;
}

// Reads left to right and gives up at the first part that does not fit.
// "2024-03-05T01:08:09-06:00" first gives the ticks of 01:08:09, then the offset moves them to
// 07:08:09 UTC.
std::optional<DateTime> DateTimeFormats::ParseIso8601(std::string_view text)
{
    Cursor cursor(Trim(text));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (!cursor.Digits(4, year) || !cursor.Take('-') || !cursor.Digits(2, month) || !cursor.Take('-') ||
        !cursor.Digits(2, day))
        return std::nullopt;
    if (!DateTime::IsValidDate(year, month, day))
        return std::nullopt;
    // Once a separator is taken, hours and minutes are required. Seconds may be left out, and a
    // fraction can only follow seconds.
    if (cursor.Take('T') || cursor.Take('t') || cursor.Take(' ')) {
        if (!cursor.Digits(2, hour) || !cursor.Take(':') || !cursor.Digits(2, minute))
            return std::nullopt;
        if (cursor.Take(':')) {
            if (!cursor.Digits(2, second))
                return std::nullopt;
            if ((cursor.Take('.') || cursor.Take(',')) && !cursor.Fraction(fraction))
                return std::nullopt;
        }
        // Second 60 is refused too, so a leap second does not parse.
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
    }
    std::int64_t ticks = DateTime(year, month, day, hour, minute, second).Ticks() + fraction;
    DateTimeKind kind = DateTimeKind::Unspecified;
    if (cursor.Take('Z') || cursor.Take('z')) {
        kind = DateTimeKind::Utc;
    } else if (cursor.Peek() == '+' || cursor.Peek() == '-') {
        const bool negative = cursor.Peek() == '-';
        cursor.Take(cursor.Peek());
        int offsetHours = 0, offsetMinutes = 0;
        if (!cursor.Digits(2, offsetHours))
            return std::nullopt;
        // Takes "+01", "+0230" and "+02:30" alike.
        if (!cursor.AtEnd()) {
            cursor.Take(':');
            if (!cursor.Digits(2, offsetMinutes))
                return std::nullopt;
        }
        if (offsetHours > 14 || offsetMinutes > 59)
            return std::nullopt;
        const std::int64_t offset = (offsetHours * 60 + offsetMinutes) * TimeSpan::TicksPerMinute;
        // A zone east of UTC is ahead of it, so a positive offset is taken away and a negative one
        // added.
        ticks += negative ? offset : -offset;
        // Refused here rather than clamped: midnight on the first day of year 1 at "+01:00" would
        // fall before the earliest date.
        if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks)
            return std::nullopt;
        kind = DateTimeKind::Utc;
    }
    // Whatever is left over makes the text invalid, such as the "x" in "10:00:00Zx".
    if (!cursor.AtEnd())
        return std::nullopt;
    return DateTime(ticks, kind);
}

std::string DateTimeFormats::FormatTimeSpan(TimeSpan value)
{
    const std::int64_t ticks = value.Ticks();
    // The magnitude of the most negative span does not fit; split before negating.
    const std::uint64_t magnitude =
        ticks < 0 ? static_cast<std::uint64_t>(-(ticks + 1)) + 1 : static_cast<std::uint64_t>(ticks);
    const auto perDay = static_cast<std::uint64_t>(TimeSpan::TicksPerDay);
    const std::uint64_t days = magnitude / perDay;
    std::uint64_t rest = magnitude % perDay;
    const auto perSecond = static_cast<std::uint64_t>(TimeSpan::TicksPerSecond);
    // Has to be taken before rest is cut down to whole seconds on the next line.
    const std::uint64_t fraction = rest % perSecond;
    rest /= perSecond;
    char buffer[64];
    std::string text = ticks < 0 ? "-" : "";
    if (days != 0) {
        std::snprintf(buffer, sizeof buffer, "%llu.", static_cast<unsigned long long>(days));
        text += buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(rest / 3600),
                  static_cast<unsigned long long>(rest / 60 % 60), static_cast<unsigned long long>(rest % 60));
    text += buffer;
    // All seven digits stay, unlike in the ISO form: 1.5 seconds prints as "00:00:01.5000000".
    if (fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07llu", static_cast<unsigned long long>(fraction));
        text += buffer;
    }
    return text;
}

// The first number is days or hours, and what follows it decides: "3" is three days, "3:00" three
// hours, and "1.02:03" one day, two hours and three minutes.
std::optional<TimeSpan> DateTimeFormats::ParseTimeSpan(std::string_view text)
{
    const std::string_view trimmed = Trim(text);
    Cursor cursor(trimmed);
    const bool negative = cursor.Take('-');
    std::int64_t first = 0;
    int count = 0;
    if (!cursor.Number(first, count))
        return std::nullopt;
    std::int64_t days = 0;
    std::int64_t hours = 0;
    if (cursor.AtEnd()) {
        days = first;
    } else {
        if (cursor.Take('.')) {
            days = first;
            if (!cursor.Number(hours, count))
                return std::nullopt;
        } else {
            hours = first;
        }
        std::int64_t minutes = 0, seconds = 0, fraction = 0;
        if (!cursor.Take(':') || !cursor.Number(minutes, count))
            return std::nullopt;
        if (cursor.Take(':')) {
            if (!cursor.Number(seconds, count))
                return std::nullopt;
            if (cursor.Take('.') && !cursor.Fraction(fraction))
                return std::nullopt;
        }
        // Hours stop at 23 even without a day part, so a full day is written "1.00:00:00" and
        // "24:00:00" is refused.
        if (!cursor.AtEnd() || hours > 23 || minutes > 59 || seconds > 59)
            return std::nullopt;
        // One day below the limit, so the hours, minutes, seconds and fraction, together less than
        // a day, cannot overflow the sum.
        constexpr std::int64_t MaxDays = std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerDay - 1;
        if (days > MaxDays)
            return std::nullopt;
        const std::int64_t ticks = days * TimeSpan::TicksPerDay + hours * TimeSpan::TicksPerHour +
                                   minutes * TimeSpan::TicksPerMinute + seconds * TimeSpan::TicksPerSecond + fraction;
        return TimeSpan(negative ? -ticks : ticks);
    }
    // Nothing is added to the days here, so the full quotient is allowed.
    constexpr std::int64_t MaxDays = std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerDay;
    if (days > MaxDays)
        return std::nullopt;
    const std::int64_t ticks = days * TimeSpan::TicksPerDay;
    return TimeSpan(negative ? -ticks : ticks);
}

} // namespace Orvane::Json
