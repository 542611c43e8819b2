/*
 * Checks the fake player's time arithmetic, event order and call list with a clock set by hand,
 * and that an empty address stays unloaded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/media/FakeMediaPlayer.h"
#include "platform/runtime/IClock.h"

namespace Platform {
namespace {

// Time moves only when a test assigns `now`, which makes the expected positions exact.
class StepClock final : public IClock {
public:
    double RealtimeSinceStartup() const override { return now; }
    double now = 0;
};

TEST(FakeMediaPlayerTest, TheTimelineFollowsTheClockAtTheRateOnceLoadedAndPlaying)
{
    StepClock clock;
    FakeMediaPlayer player(clock);
    std::vector<MediaEventType> events;
    Subscription subscription =
        player.Events().Subscribe([&](IMediaPlayer&, MediaEvent event) { events.push_back(event.type); });
    player.duration = 10;
    player.OpenMedia("http://h/master.m3u8", true);
    EXPECT_EQ(player.Control(), nullptr);
    player.CompleteLoad();
    ASSERT_NE(player.Control(), nullptr);
    clock.now = 2;
    EXPECT_DOUBLE_EQ(player.Info()->CurrentTime(), 2);
    player.SetPlaybackRate(1.5);
    clock.now = 4;
    // 2 s at rate 1, then 2 s at rate 1.5: 2 + 2 * 1.5 = 5.
    EXPECT_DOUBLE_EQ(player.Info()->CurrentTime(), 5);
    player.Pause();
    clock.now = 9;
    EXPECT_DOUBLE_EQ(player.Info()->CurrentTime(), 5);
    player.SeekFast(8);
    player.Play();
    clock.now = 20;
    // From 8 at clock 9 the sum is 8 + 11 * 1.5 = 24.5, cut to the duration of 10.
    EXPECT_DOUBLE_EQ(player.Info()->CurrentTime(), 10) << "held at the end";
    // Started comes from auto-play inside CompleteLoad; the rate change adds no event.
    EXPECT_EQ(events, (std::vector<MediaEventType>{MediaEventType::Started, MediaEventType::Paused,
                                                   MediaEventType::StartedSeeking, MediaEventType::FinishedSeeking,
                                                   MediaEventType::Unpaused}));
    EXPECT_EQ(player.calls.front(), "OpenMedia http://h/master.m3u8 true");
    // No variants were scripted, so no width can match.
    EXPECT_FALSE(player.SelectVariant(720));
}

TEST(FakeMediaPlayerTest, AnEmptyAddressNeverLoads)
{
    StepClock clock;
    FakeMediaPlayer player(clock);
    player.OpenMedia("", true);
    player.CompleteLoad();
    EXPECT_EQ(player.Control(), nullptr);
    EXPECT_EQ(player.Info(), nullptr);
}

} // namespace
} // namespace Platform
