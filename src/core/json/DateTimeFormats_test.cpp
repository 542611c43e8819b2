/*
 * Checks the date and span texts in both directions, mostly with tables of cases that print the
 * failing text. Parsing, refusal and formatting are tested apart, and dates are also sent through
 * both steps to see that the ticks survive.
 */
#include "src/core/json/DateTimeFormats.h"

#include <gtest/gtest.h>

namespace Orvane::Json {
namespace {

TEST(DateTimeFormatsTest, ParsesIso8601Forms)
{
    // An offset gives the UTC instant, so 00:30 on 6 March at "+01" is 23:30 on 5 March. Nine
    // fraction digits keep the first seven, hence 1234567 ticks.
    const struct {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    } cases[] = {
        {"2024-03-05", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
        {"2024-03-05T07:08", DateTime(2024, 3, 5, 7, 8, 0), DateTimeKind::Unspecified},
        {"2024-03-05T07:08:09Z", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Utc},
        {"2024-03-05T07:08:09.000000Z", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Utc},
        {"2024-03-05 07:08:09.123456789Z", DateTime(DateTime(2024, 3, 5, 7, 8, 9).Ticks() + 1234567),
         DateTimeKind::Utc},
        {"2024-03-05T01:08:09-06:00", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Utc},
        {"2024-03-05T09:38:09+0230", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Utc},
        {"2024-03-06T00:30:00+01", DateTime(2024, 3, 5, 23, 30, 0), DateTimeKind::Utc},
        {"2024-02-29T00:00:00Z", DateTime(2024, 2, 29), DateTimeKind::Utc},
    };
    for (const auto& c : cases) {
        const auto parsed = DateTimeFormats::ParseIso8601(c.text);
        // Stops the test here, since the lines below look into the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->Ticks(), c.expected.Ticks()) << c.text;
        EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
    }
}

TEST(DateTimeFormatsTest, RefusesTextThatIsNotADate)
{
    // The refusals include 29 February in a common year, month 13, hour 24, an hour without
    // minutes, an offset above 14 hours, text after "Z" and an offset that leads before year 1.
    for (const char* text :
         {"", "yesterday", "2023-02-29", "2024-13-01", "2024-01-01T24:00:00", "2024-01-01T10",
          "2024-01-01T10:00:00+25:00", "2024-01-01T10:00:00Zx", "0001-01-01T00:00:00+01:00", "1700000000"})
        EXPECT_FALSE(DateTimeFormats::ParseIso8601(text).has_value()) << text;
}

TEST(DateTimeFormatsTest, FormatsWhatItParses)
{
    // 120 milliseconds come out as ".12" without trailing zeros, while the last tick of the range
    // needs all seven digits.
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {DateTime(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc), "2024-01-02T03:04:05Z"},
        {DateTime(2024, 1, 2, 3, 4, 5, 120, DateTimeKind::Unspecified), "2024-01-02T03:04:05.12"},
        {DateTime(DateTime::MaxTicks, DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeFormats::FormatIso8601(c.value), c.text);
        EXPECT_EQ(DateTimeFormats::ParseIso8601(c.text)->Ticks(), c.value.Ticks());
    }
    // Uses the machine's own zone, so no fixed text can be expected; whatever the offset, noon UTC
    // has to come back.
    const DateTime local = DateTimeFormats::ToLocal(DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc));
    const auto back = DateTimeFormats::ParseIso8601(DateTimeFormats::FormatIso8601(local));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Ticks(), DateTime(2024, 6, 1, 12, 0, 0).Ticks());
}

TEST(DateTimeFormatsTest, TimeSpanTexts)
{
    // The smallest span has no positive counterpart in 64 bits, so this exercises the unsigned
    // magnitude.
    EXPECT_EQ(DateTimeFormats::FormatTimeSpan(TimeSpan(std::numeric_limits<std::int64_t>::min())),
              "-10675199.02:48:05.4775808");
    for (const char* text : {"3", "1.02:03", "-00:00:01.5", " 10:20:30 "})
        EXPECT_TRUE(DateTimeFormats::ParseTimeSpan(text).has_value()) << text;
    EXPECT_EQ(*DateTimeFormats::ParseTimeSpan("3"), TimeSpan::FromDays(3));
    // The minus covers the whole span, fraction included.
    EXPECT_EQ(*DateTimeFormats::ParseTimeSpan("-00:00:01.5"), -TimeSpan::FromMilliseconds(1500));
    // Among these are hour 24, minute 60, a dot where a colon is due, a number past 64 bits and a
    // fourth part.
    for (const char* text : {"", "x", "24:00:00", "1:60", "1.2.3", "99999999999999999999", "1:2:3:4"})
        EXPECT_FALSE(DateTimeFormats::ParseTimeSpan(text).has_value()) << text;
}

} // namespace
} // namespace Orvane::Json
