/*
 * Converts between DateTime and counts of time since the start of 1970 UTC, and reads, writes and
 * rounds dates. Conversions to a count subtract Epoch and divide ticks; conversions back go
 * through EpochPlus, which clamps to the range DateTime can hold. Parsing runs two small readers
 * over one shared position, from left to right.
 */
#include "src/core/util/DateExtensions.h"

#include <cstdio>
#include <limits>

namespace Orvane {

const DateTime DateExtensions::Epoch(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);

namespace {

DateTime EpochPlus(std::int64_t amount, std::int64_t ticksPerUnit)
{
    const std::int64_t epoch = DateExtensions::Epoch.Ticks();
    // The limits are worked out in units before multiplying, so a huge amount is caught here and
    // amount * ticksPerUnit cannot overflow.
    const std::int64_t maxUnits = (DateTime::MaxTicks - epoch) / ticksPerUnit;
    const std::int64_t minUnits = -(epoch / ticksPerUnit);
    if (amount > maxUnits)
        return DateTime(DateTime::MaxTicks, DateTimeKind::Utc);
    if (amount < minUnits)
        return DateTime(DateTime::MinTicks, DateTimeKind::Utc);
    return DateTime(epoch + amount * ticksPerUnit, DateTimeKind::Utc);
}

// Reads up to maxDigits digits and moves position past them, even when there are too few and it
// returns false. The callers' limit of four digits keeps value far from overflow.
bool ReadDigits(std::string_view text, std::size_t& position, std::size_t minDigits, std::size_t maxDigits, int& value)
{
    std::size_t count = 0;
    value = 0;
    while (count < maxDigits && position < text.size() && text[position] >= '0' && text[position] <= '9') {
        value = value * 10 + (text[position] - '0');
        ++position;
        ++count;
    }
    return count >= minDigits;
}

bool Expect(std::string_view text, std::size_t& position, char c)
{
    if (position >= text.size() || text[position] != c)
        return false;
    ++position;
    return true;
}

} // namespace

std::int64_t DateExtensions::ToUnixTimeSeconds(DateTime dateTime)
{
    const std::int64_t ticks = (dateTime - Epoch).Ticks();
    std::int64_t seconds = ticks / TimeSpan::TicksPerSecond;
    const std::int64_t rest = ticks % TimeSpan::TicksPerSecond;
    // Doubling the remainder compares it with half a second without fractions. Exact halves go to
    // the even second: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
    const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > TimeSpan::TicksPerSecond || (twice == TimeSpan::TicksPerSecond && seconds % 2 != 0))
        seconds += rest < 0 ? -1 : 1;
    return seconds;
}

std::int64_t DateExtensions::ToUnixTimeMilliseconds(DateTime dateTime)
{
    // Integer division drops the fraction toward zero, unlike the rounding for seconds, so 1.9
    // gives 1 and -1.9 gives -1.
    return (dateTime - Epoch).Ticks() / TimeSpan::TicksPerMillisecond;
}

std::int64_t DateExtensions::TotalMinutes(DateTime dateTime)
{
    // Whole minutes only: 90 seconds after the epoch gives 1.
    return CalculateTimeSpanFromUnixTimeStamp(dateTime).Ticks() / TimeSpan::TicksPerMinute;
}

TimeSpan DateExtensions::CalculateTimeSpanFromUnixTimeStamp(DateTime dateTime)
{
    return dateTime - Epoch;
}

DateTime DateExtensions::FromUnixTimeSeconds(std::int64_t seconds)
{
    return EpochPlus(seconds, TimeSpan::TicksPerSecond);
}

DateTime DateExtensions::UnixMillisecondsToUtcDateTime(std::int64_t milliseconds)
{
    return EpochPlus(milliseconds, TimeSpan::TicksPerMillisecond);
}

DateTime DateExtensions::GetDayDate(DateTime dateTime)
{
    // Rebuilt from ticks to set the kind to Unspecified, whatever kind the input had.
    return DateTime(dateTime.Date().Ticks(), DateTimeKind::Unspecified);
}

DateTime DateExtensions::Trim(DateTime dateTime, std::int64_t roundTicks)
{
    // Zero would be a division by zero below, so it means no rounding. Otherwise the time drops to
    // a multiple of roundTicks: with five minutes, 10:07 becomes 10:05.
    if (roundTicks == 0)
        return dateTime;
    return DateTime(dateTime.Ticks() - dateTime.Ticks() % roundTicks, dateTime.Kind());
}

std::string DateExtensions::ToShortDateStringCultureIndependent(DateTime dateTime)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", dateTime.Day(), dateTime.Month(), dateTime.Year());
    return buffer;
}

bool DateExtensions::TryParseToDate(std::string_view text, DateTime& dateTime)
{
    dateTime = DateTime();
    std::size_t position = 0;
    int day, month, year, hour, minute;
    // The chain stops at the first mismatch, so later numbers may stay unset; the next check tests
    // shaped first and never reads them then. The hour may have one digit, and the final position
    // test rejects trailing text.
    const bool shaped = ReadDigits(text, position, 2, 2, day) && Expect(text, position, '.') &&
                        ReadDigits(text, position, 2, 2, month) && Expect(text, position, '.') &&
                        ReadDigits(text, position, 4, 4, year) && Expect(text, position, ' ') &&
                        ReadDigits(text, position, 1, 2, hour) && Expect(text, position, ':') &&
                        ReadDigits(text, position, 2, 2, minute) && position == text.size();
    if (!shaped || !DateTime::IsValidDate(year, month, day) || hour > 23 || minute > 59)
        return false;
    dateTime = DateTime(year, month, day, hour, minute);
    return true;
}

std::string DateExtensions::GetNumeralDeclensionForm(long long number, std::string_view oneStringForm,
                                                     std::string_view twoStringForm, std::string_view fiveStringForm)
{
    // Numbers ending in 10 to 19 take the third form whatever their last digit, so 11 and 112 do,
    // while 21 takes the first and 22 the second. Negative numbers take the third form too.
    if (number < 0 || (number >= 10 && number / 10 % 10 == 1))
        return std::string(fiveStringForm);
    switch (number % 10) {
    case 1:
        return std::string(oneStringForm);
    case 2:
    case 3:
    case 4:
        return std::string(twoStringForm);
    default:
        return std::string(fiveStringForm);
    }
}

} // namespace Orvane
