/*
 * Pins the exact countdown texts and the treatment of zero and negative spans. The fixed layouts
 * are checked with spans below an hour and above a day, the configurable one with a table of
 * limits and expected texts.
 */
#include "src/core/util/TimeSpanExtensions.h"

#include <gtest/gtest.h>

namespace Orvane {
namespace {

TEST(TimeSpanExtensionsTest, TimerTextsOf26Hours)
{
    // Past 24 hours the layouts part: the first two keep 26 hours, the others split it into 1 day
    // and 2 hours.
    const TimeSpan span(26, 5, 7);
    EXPECT_EQ(TimeSpanExtensions::ConvertToDefaultTimerText(span), "26 : 05 : 07");
    EXPECT_EQ(TimeSpanExtensions::ConvertToShortTimerText(span), "26:05:07");
    EXPECT_EQ(TimeSpanExtensions::ConvertToExtendedTimerText(span), "1 d 02 h 05 m 07 s");
    EXPECT_EQ(TimeSpanExtensions::ConvertToTimerTextWithDaysAndHoursOnly(span), "1d 02h");
}

TEST(TimeSpanExtensionsTest, TimerTextsOfShortAndLongSpans)
{
    EXPECT_EQ(TimeSpanExtensions::ConvertToShortTimerText(TimeSpan(0, 0, 9)), "00:00:09");
    // Five days and three hours are 5 * 24 + 3 = 123 hours, so the hour field grows beyond two
    // digits.
    EXPECT_EQ(TimeSpanExtensions::ConvertToShortTimerText(TimeSpan(5, 3, 0, 0)), "123:00:00");
    EXPECT_EQ(TimeSpanExtensions::ConvertToExtendedTimerText(TimeSpan(12, 0, 0, 1)), "12 d 00 h 00 m 01 s");
}

TEST(TimeSpanExtensionsTest, ConvertToTestableTimerText)
{
    const std::vector<std::string> units{"d", "h", "m", "s"};
    struct Case {
        TimeSpan span;
        int minCounters;
        int maxCounters;
        bool zerofill;
        const char* expected;
    };
    // The two zero spans differ only in minCounters: 1 keeps the seconds, 0 leaves the text empty.
    // The spans of 1 day 3 minutes show that a zero after a printed counter is kept, and that a
    // maxCounters of 3 cuts the seconds off.
    const Case cases[] = {
        {TimeSpan(0, 5, 7), 1, 2, false, "5m 7s"},
        {TimeSpan::Zero(), 1, 2, false, "0s"},
        {TimeSpan::Zero(), 0, 2, false, ""},
        {TimeSpan(1, 0, 3, 0), 1, 3, true, "01d 00h 03m"},
        {TimeSpan(1, 0, 3, 0), 1, 4, false, "1d 0h 3m 0s"},
        {TimeSpan(0, 5, 7), 3, 4, true, "00h 05m 07s"},
        {TimeSpan(2, 4, 0, 0), 1, 1, false, "2d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            TimeSpanExtensions::ConvertToTestableTimerText(c.span, units, c.minCounters, c.maxCounters, c.zerofill),
            c.expected);
}

TEST(TimeSpanExtensionsTest, PositiveChecks)
{
    // Zero is the boundary: negative spans are raised to it, and it does not itself count as
    // positive.
    EXPECT_EQ(TimeSpanExtensions::GetPositiveOrZero(TimeSpan::FromSeconds(-3)), TimeSpan::Zero());
    EXPECT_EQ(TimeSpanExtensions::GetPositiveOrZero(TimeSpan::FromSeconds(3)), TimeSpan::FromSeconds(3));
    EXPECT_FALSE(TimeSpanExtensions::IsPositive(TimeSpan::Zero()));
    EXPECT_TRUE(TimeSpanExtensions::IsPositive(TimeSpan(1)));
}

} // namespace
} // namespace Orvane
