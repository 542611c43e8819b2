/*
 * Pins down the timeline helpers with tables of inputs and expected results, mostly at the edges.
 * The range and buffer tests set fields on a fake player and read them back through its media
 * information, while the fraction and text tests pass plain numbers. Each table row gets a fresh
 * player, so no state carries over between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/media/FakeMediaPlayer.h"
#include "platform/runtime/Loop.h"
#include "src/media/video/controls/VideoTimeline.h"

namespace Orvane::Media {
namespace {

// The loop is declared before the player because the player is built from it; members are created
// in this order and destroyed in reverse.
struct LoadedPlayer {
    LoadedPlayer()
    {
        player.OpenMedia("http://video/master.m3u8", false);
        player.CompleteLoad();
    }
    Platform::Loop loop;
    Platform::FakeMediaPlayer player{loop};
};

TEST(VideoTimelineTest, TheRangeIsTheDurationWhenKnownElseTheSeekableSpan)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double duration;
        std::vector<Platform::TimeRange> seekable;
        double start;
        double length;
    };
    // The rows cover a known duration that outranks the seekable span, a zero duration, the limit
    // of 2e10 itself, which already counts as unknown, and negative and NaN durations. The last
    // row has a span that ends before it starts, which must give an empty range.
    const Case cases[] = {
        {120.0, {{5.0, 50.0}}, 0.0, 120.0}, {0.0, {}, 0.0, 0.0},
        {2e10, {{10.0, 70.0}}, 10.0, 60.0}, {-1.0, {{3.0, 9.0}}, 3.0, 6.0},
        {nan, {{0.0, 30.0}}, 0.0, 30.0},    {nan, {}, 0.0, 0.0},
        {-1.0, {{9.0, 3.0}}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        LoadedPlayer media;
        media.player.duration = c.duration;
        media.player.seekableRanges = c.seekable;
        const VideoTimelineRange range = ComputeTimelineRange(media.player.Info());
        EXPECT_EQ(range.start, c.start) << c.duration;
        EXPECT_EQ(range.duration, c.length) << c.duration;
    }
    EXPECT_EQ(ComputeTimelineRange(nullptr).duration, 0.0);
}

TEST(VideoTimelineTest, BufferedRangesBecomeClampedFractionsAndNearTheEndCountsAsTheEnd)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Platform::TimeRange buffered;
        float start;
        float end;
    };
    // With a duration of 100 the seconds read as percent. The pairs on either side of the limit
    // are 91, which becomes 1, and 90, which does not. Ranges wholly outside the timeline collapse
    // to a zero-width pair at the nearer edge but still count as a result.
    const Case cases[] = {
        {{0.0, 91.0}, 0.0f, 1.0f},   {{0.0, 90.0}, 0.0f, 0.9f},    {{-20.0, 30.0}, 0.0f, 0.3f},
        {{50.0, 400.0}, 0.5f, 1.0f}, {{150.0, 200.0}, 1.0f, 1.0f}, {{-30.0, -10.0}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        LoadedPlayer media;
        media.player.duration = 100.0;
        media.player.bufferedRanges = {c.buffered};
        std::vector<float> fractions;
        ASSERT_TRUE(BufferedFractions(*media.player.Info(), {0.0, 100.0}, fractions)) << c.buffered.end;
        ASSERT_EQ(fractions.size(), 2u);
        EXPECT_FLOAT_EQ(fractions[0], c.start) << c.buffered.start << ".." << c.buffered.end;
        EXPECT_FLOAT_EQ(fractions[1], c.end) << c.buffered.start << ".." << c.buffered.end;
    }

    LoadedPlayer media;
    media.player.bufferedRanges = {{0.0, 5.0}, {nan, 3.0}};
    // Starts filled, so the emptiness check shows that a refused call clears old values.
    std::vector<float> fractions{0.1f, 0.2f};
    EXPECT_FALSE(BufferedFractions(*media.player.Info(), {0.0, 0.0}, fractions)) << "no duration, no segments";
    EXPECT_TRUE(fractions.empty());
    EXPECT_FALSE(BufferedFractions(*media.player.Info(), {0.0, nan}, fractions));
    // Only 0..5 yields a pair, because the other range holds a NaN.
    ASSERT_TRUE(BufferedFractions(*media.player.Info(), {0.0, 10.0}, fractions));
    EXPECT_EQ(fractions.size(), 2u) << "a range with a NaN end is skipped";
}

TEST(VideoTimelineTest, TheFractionIsClampedAndNeedsAPositiveDuration)
{
    // A value outside 0..1, so the check after the two refused calls can tell that nothing was
    // written.
    float fraction = -1.0f;
    EXPECT_FALSE(PlaybackFraction(5.0, {0.0, 0.0}, fraction));
    EXPECT_FALSE(PlaybackFraction(5.0, {0.0, -3.0}, fraction));
    EXPECT_EQ(fraction, -1.0f);
    ASSERT_TRUE(PlaybackFraction(25.0, {0.0, 100.0}, fraction));
    EXPECT_FLOAT_EQ(fraction, 0.25f);
    ASSERT_TRUE(PlaybackFraction(500.0, {0.0, 100.0}, fraction));
    EXPECT_EQ(fraction, 1.0f);
    // The range starts at 10, so time 5 gives (5 - 10) / 100 = -0.05, which is clamped to 0.
    ASSERT_TRUE(PlaybackFraction(5.0, {10.0, 100.0}, fraction));
    EXPECT_EQ(fraction, 0.0f);
}

TEST(VideoTimelineTest, TimeTextsShowMinutesAndSecondsAndHoursOnlyFromAnHour)
{
    // 247.9 and 3599.99 show that seconds are cut and not rounded: rounding the latter would reach
    // a full hour and change the format.
    const std::pair<double, const char*> cases[] = {
        {247.9, "04:07"},
        {0.0, "00:00"},
        {3847.0, "1:04:07"},
        {3599.99, "59:59"},
        {36000.0, "10:00:00"},
        {-4.0, "00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(VideoTimeText(seconds), text) << seconds;
}

} // namespace
} // namespace Orvane::Media
