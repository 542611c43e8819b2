/*
 * Checks the short display texts of 32-bit numbers: the value is cut rather than rounded to one
 * decimal, keeps its sign across the whole range, and reads the same whatever the process locale
 * is.
 */
#include "src/core/util/NumbersDisplayExtensions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace Orvane::Extensions {
namespace {

TEST(NumbersDisplayExtensionsTest, To1kString)
{
    struct Case {
        std::int32_t number;
        const char* text;
    };
    const Case cases[] = {
        {999, "999"},
        {1000, "1.0k"},
        {1999, "1.9k"},
        {999999, "999.9k"},
        {1000000, "1.0M"},
        {1234567890, "1.2B"},
        {-1500, "-1.5k"},
        {-999, "-999"},
        {0, "0"},
        {std::numeric_limits<std::int32_t>::max(), "2.1B"},
        {std::numeric_limits<std::int32_t>::min(), "-2.1B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumbersDisplayExtensions::To1kString(c.number), c.text) << c.number;
}

TEST(NumbersDisplayExtensionsTest, InvariantWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A copy is needed, since a later setlocale call may overwrite the string behind the returned
    // pointer.
    const std::string saved = previous ? previous : "C";
    // setlocale returns null and changes nothing when the German locale, with its decimal comma,
    // isn't installed; the test then runs under C.UTF-8.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(NumbersDisplayExtensions::To1kString(1234567), "1.2M");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumbersDisplayExtensionsTest, DegenerateDivisorsGiveZeros)
{
    EXPECT_EQ(NumbersDisplayExtensions::ToFloorWithOneDecimalPoint(1234, 0, "x"), "0.0x");
    EXPECT_EQ(NumbersDisplayExtensions::ToFloorWithOneDecimalPoint(1234, 5, "x"), "246.0x");
}

} // namespace
} // namespace Orvane::Extensions
