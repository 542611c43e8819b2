/*
 * Pins calendar arithmetic, Unix-time conversion, trimming and the date texts with fixed expected
 * values. Expected instants are mostly built with the component constructor of DateTime, so the
 * first test checks that arithmetic before the others lean on it. DateTime equality compares ticks
 * alone, which is why kinds are asserted separately wherever they matter.
 */
#include "src/core/util/DateExtensions.h"

#include <gtest/gtest.h>

namespace Orvane {
namespace {

constexpr std::int64_t TicksPerSecond = TimeSpan::TicksPerSecond;

// Splits a date into components and rebuilds it, so the constructor and the year, month and day
// getters must agree. The cases sit on edges: both ends of the range, a leap day in a year
// divisible by 400, the day after February in 1900, which is not a leap year, and the last day of
// leap year 2024.
TEST(DateTimeTest, CalendarRoundTrip)
{
    const DateTime cases[] = {DateTime(1, 1, 1), DateTime(2000, 2, 29, 23, 59, 59), DateTime(1900, 3, 1),
                              DateTime(2024, 12, 31, 12), DateTime(9999, 12, 31)};
    for (const auto& date : cases) {
        const DateTime again(date.Year(), date.Month(), date.Day(), date.Hour(), date.Minute(), date.Second());
        EXPECT_EQ(again.Ticks(), date.Ticks());
    }
    EXPECT_EQ(DateExtensions::Epoch.Ticks(), 621355968000000000);
    EXPECT_FALSE(DateTime::IsValidDate(2023, 2, 29));
    EXPECT_TRUE(DateTime::IsValidDate(2024, 2, 29));
}

TEST(DateExtensionsTest, UnixConversions)
{
    const auto& epoch = DateExtensions::Epoch;
    EXPECT_EQ(DateExtensions::ToUnixTimeMilliseconds(epoch), 0);
    EXPECT_EQ(DateExtensions::FromUnixTimeSeconds(0), epoch);
    EXPECT_EQ(DateExtensions::FromUnixTimeSeconds(0).Kind(), DateTimeKind::Utc);

    // 17:45:30 is 63930 seconds into the day, and midnight of 2024-03-05 is 1709596800 seconds
    // after the epoch, which gives 1709660730.
    const DateTime moment(2024, 3, 5, 17, 45, 30, 0, DateTimeKind::Utc);
    EXPECT_EQ(DateExtensions::ToUnixTimeSeconds(moment), 1709660730);
    EXPECT_EQ(DateExtensions::FromUnixTimeSeconds(1709660730), moment);
    // The 123 milliseconds must survive as ticks; going through whole seconds would lose them.
    EXPECT_EQ(DateExtensions::UnixMillisecondsToUtcDateTime(1709660730123).Ticks(),
              moment.Ticks() + 123 * TimeSpan::TicksPerMillisecond);
    // The moment is 30 seconds past a full minute, so the integer division here expects the part
    // minute to be dropped.
    EXPECT_EQ(DateExtensions::TotalMinutes(moment), 1709660730 / 60);

    // A local-kind value is not shifted: only ticks count.
    const DateTime local(moment.Ticks(), DateTimeKind::Local);
    EXPECT_EQ(DateExtensions::ToUnixTimeSeconds(local), 1709660730);
}

TEST(DateExtensionsTest, ToUnixTimeSecondsRoundsHalvesToEven)
{
    struct Case {
        std::int64_t ticksAfterEpoch;
        std::int64_t seconds;
    };
    // The offsets are in ticks, so TicksPerSecond * 5 / 2 is 2.5 seconds and goes to the even 2,
    // while 1.5 also goes to 2. One tick past a half already rounds up to 1, and the negative
    // halves mirror the positive ones.
    const Case cases[] = {
        {TicksPerSecond / 2, 0},       {TicksPerSecond * 3 / 2, 2}, {TicksPerSecond * 5 / 2, 2},
        {TicksPerSecond / 2 + 1, 1},   {-TicksPerSecond / 2, 0},    {-TicksPerSecond * 3 / 2, -2},
        {TicksPerSecond * 10 - 1, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateExtensions::ToUnixTimeSeconds(DateExtensions::Epoch + TimeSpan(c.ticksAfterEpoch)), c.seconds)
            << c.ticksAfterEpoch;
    // Milliseconds truncate toward zero instead.
    EXPECT_EQ(DateExtensions::ToUnixTimeMilliseconds(DateExtensions::Epoch - TimeSpan(15'000)), -1);
}

TEST(DateExtensionsTest, OutOfRangeUnixValuesClampToRepresentableDates)
{
    // Read as milliseconds, 300'000'000'000'000 is 3e18 ticks: that fits 64 bits but passes
    // MaxTicks once the epoch is added. Read as seconds, the tick product itself would not fit, so
    // the clamp has to act before multiplying.
    const std::int64_t huge[] = {INT64_MAX, 300'000'000'000'000LL};
    for (auto value : huge) {
        EXPECT_EQ(DateExtensions::UnixMillisecondsToUtcDateTime(value).Ticks(), DateTime::MaxTicks);
        EXPECT_EQ(DateExtensions::FromUnixTimeSeconds(value).Ticks(), DateTime::MaxTicks);
        EXPECT_EQ(DateExtensions::UnixMillisecondsToUtcDateTime(-value).Ticks(), DateTime::MinTicks);
        EXPECT_EQ(DateExtensions::FromUnixTimeSeconds(-value).Ticks(), DateTime::MinTicks);
    }
    // INT64_MIN has no positive counterpart and so cannot join the loop, which negates its values.
    // The clamped result must still be marked Utc.
    EXPECT_EQ(DateExtensions::UnixMillisecondsToUtcDateTime(INT64_MIN).Kind(), DateTimeKind::Utc);
}

TEST(DateExtensionsTest, DayDateAndTrim)
{
    const DateTime moment(2024, 3, 5, 17, 45, 12, 250, DateTimeKind::Utc);
    const auto day = DateExtensions::GetDayDate(moment);
    EXPECT_EQ(day, DateTime(2024, 3, 5));
    // The equality above ignores the kind, so this line is what shows that GetDayDate drops Utc,
    // unlike DateTime::Date, which keeps it.
    EXPECT_EQ(day.Kind(), DateTimeKind::Unspecified);

    // A step of one minute cuts the 12.250 seconds off 17:45:12.250, and here the kind stays.
    const auto trimmed = DateExtensions::Trim(moment, TimeSpan::TicksPerMinute);
    EXPECT_EQ(trimmed, DateTime(2024, 3, 5, 17, 45));
    EXPECT_EQ(trimmed.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateExtensions::Trim(moment, 0), moment);
}

TEST(DateExtensionsTest, DateTexts)
{
    EXPECT_EQ(DateExtensions::ToShortDateStringCultureIndependent(DateTime(2024, 3, 5, 10, 0)), "05.03.2024");
    EXPECT_EQ(DateExtensions::ToShortDateStringCultureIndependent(DateTime(12, 11, 30)), "30.11.0012");

    DateTime parsed;
    EXPECT_TRUE(DateExtensions::TryParseToDate("05.03.2024 7:05", parsed));
    EXPECT_EQ(parsed, DateTime(2024, 3, 5, 7, 5));
    EXPECT_TRUE(DateExtensions::TryParseToDate("31.12.2023 23:59", parsed));
    EXPECT_EQ(parsed, DateTime(2023, 12, 31, 23, 59));

    // Each text breaks one point of the format: digit counts, a missing or longer time, extra
    // blanks, separators, or values such as 30 February and hour 24.
    for (const char* bad :
         {"5.03.2024 7:05", "05.03.2024 07:5", "05.03.2024", "05.03.2024  7:05", " 05.03.2024 7:05", "05.03.2024 7:05 ",
          "30.02.2024 7:05", "05.03.2024 24:00", "05/03/2024 7:05", "05.03.2024 7:05:00", ""}) {
        // A non-default start value proves that a failed parse overwrites the output instead of
        // leaving it alone.
        parsed = DateTime(2024, 1, 1);
        EXPECT_FALSE(DateExtensions::TryParseToDate(bad, parsed)) << bad;
        EXPECT_EQ(parsed.Ticks(), 0) << bad;
    }
}

TEST(DateExtensionsTest, GetNumeralDeclensionForm)
{
    for (long long n : {1, 21, 101})
        EXPECT_EQ(DateExtensions::GetNumeralDeclensionForm(n, "one", "two", "five"), "one") << n;
    for (long long n : {2, 3, 4, 22, 104})
        EXPECT_EQ(DateExtensions::GetNumeralDeclensionForm(n, "one", "two", "five"), "two") << n;
    // 11, 12, 14, 111 and 114 take the third form although they end in 1, 2 or 4, and so do zero
    // and the negative numbers tested.
    for (long long n : {0, 5, 11, 12, 14, 19, 25, 111, 114, -1, -2})
        EXPECT_EQ(DateExtensions::GetNumeralDeclensionForm(n, "one", "two", "five"), "five") << n;
}

} // namespace
} // namespace Orvane
