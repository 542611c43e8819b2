/*
 * Checks the number helpers against tables of cases, and the moving per-second sum against a clock
 * the test controls. The counter reads that clock through a lambda, so changing the captured
 * variable moves time between calls.
 */
#include "src/core/util/AdditionalMath.h"
#include "src/core/util/AverageOverTimeCounter.h"

#include <gtest/gtest.h>

#include <limits>

namespace Orvane::Utils {
namespace {

TEST(AdditionalMathTest, Cycle)
{
    struct Case {
        int value, size, expected;
    };
    // The last three rows sit at the edges of int; dividing the smallest int by -1 would overflow
    // in 32 bits.
    const Case cases[] = {
        {-1, 5, 4},
        {7, 5, 2},
        {5, 5, 0},
        {0, 5, 0},
        {-10, 5, 0},
        {3, 0, 0},
        {std::numeric_limits<int>::min(), -1, 0},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1, 1},
        {-1, std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdditionalMath::Cycle(c.value, c.size), c.expected) << c.value << " " << c.size;
    EXPECT_DOUBLE_EQ(AdditionalMath::Cycle(-0.5, 3.0), 2.5);
    EXPECT_FLOAT_EQ(AdditionalMath::Cycle(7.5f, 5.0f), 2.5f);
    EXPECT_FLOAT_EQ(AdditionalMath::Cycle(1.0f, 0.0f), 0.0f);
}

TEST(AdditionalMathTest, RoundToMultiplesOfRoundsHalvesToEven)
{
    struct Case {
        float value;
        int roundTo, expected;
    };
    // 15, 25 and 5 are 1.5, 2.5 and 0.5 steps of 10, which round to 2, 2 and 0; 14 is 2.8 steps of
    // 5, so 3. The 1e20 rows exceed int and stop at its limits.
    const Case cases[] = {
        {15, 10, 20},
        {25, 10, 20},
        {5, 10, 0},
        {-15, 10, -20},
        {14, 5, 15},
        {2.5f, 0, 2},
        {3.5f, 0, 4},
        {1e20f, 10, std::numeric_limits<int>::max()},
        {-1e20f, 10, std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdditionalMath::RoundToMultiplesOf(c.value, c.roundTo), c.expected) << c.value;
    EXPECT_EQ(AdditionalMath::RoundToMultiplesOf(35, 10), 40);
    EXPECT_EQ(AdditionalMath::RoundToMultiplesOf(7, 0), 7);
}

TEST(AdditionalMathTest, MaxAndInverseLerp)
{
    EXPECT_EQ(AdditionalMath::Max(3u, 4000000000u), 4000000000u);
    // The result is not clamped: 15 lies half a range beyond 10, giving 1.5. With the ends
    // swapped, (15 - 10) / (0 - 10) is -0.5.
    EXPECT_FLOAT_EQ(AdditionalMath::InverseLerpUnclamped(0, 10, 15), 1.5f);
    EXPECT_FLOAT_EQ(AdditionalMath::InverseLerpUnclamped(10, 0, 15), -0.5f);
    EXPECT_FLOAT_EQ(AdditionalMath::InverseLerpUnclamped(5, 5, 7), 0.0f);
}

TEST(AverageOverTimeCounterTest, SumPerSecondInsideTheWindow)
{
    double now = 1.0;
    AverageOverTimeCounter counter(0.1f, [&] { return now; });
    EXPECT_EQ(counter.GetAveragePerSecond(), 0.0f);
    counter.Add(10);
    // A single value has no time span to divide by.
    EXPECT_EQ(counter.GetAveragePerSecond(), 0.0f);
    now += 0.05;
    counter.Add(20);
    // Both values count in the sum: 30 over 0.05 s is 600.
    EXPECT_NEAR(counter.GetAveragePerSecond(), 600.0f, 0.01f);

    // The values are now 0.25 s and 0.2 s old, both outside the 0.1 s window.
    now += 0.2;
    EXPECT_EQ(counter.GetAveragePerSecond(), 0.0f);
}

TEST(AverageOverTimeCounterTest, DropsOnlyExpiredValues)
{
    double now = 0.0;
    AverageOverTimeCounter counter(1.0f, [&] { return now; });
    counter.Add(1);
    now = 0.6;
    counter.Add(2);
    now = 1.2;
    counter.Add(4);
    // The first value expired; 2 + 4 over 0.6 s remain.
    EXPECT_NEAR(counter.GetAveragePerSecond(), 10.0f, 0.001f);
    now = 1.6; // exactly at the window edge the value still counts
    // The span runs between the first and last stamps, not up to now, so it is still 0.6 s and the
    // result is unchanged.
    EXPECT_NEAR(counter.GetAveragePerSecond(), 10.0f, 0.001f);
}

TEST(AverageOverTimeCounterTest, EqualStampsGiveZeroInsteadOfInfinity)
{
    // A clock that stands still gives a span of zero, by which the sum of 7 must not be divided.
    AverageOverTimeCounter counter(1.0f, [] { return 5.0; });
    counter.Add(3);
    counter.Add(4);
    EXPECT_EQ(counter.GetAveragePerSecond(), 0.0f);
}

} // namespace
} // namespace Orvane::Utils
