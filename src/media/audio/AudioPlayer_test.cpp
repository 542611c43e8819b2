/*
 * Drives an AudioPlayer through playing, pausing, skipping, seeking and speed changes, and checks
 * what it reports, logs and passes on to the audio source. Each test moves time by hand through
 * the loop. A tick handler lets the player notice that time, and the subscriptions count its
 * events. The player, its clip and the counters are new for each test, but the speed, its event
 * and the mixer group are static and shared by the whole process, so teardown has to put the speed
 * back.
 */
#include "src/media/audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/device/LogCapture_testsupport.h"
#include "platform/media/audio/AudioMixerGroup.h"
#include "platform/media/audio/FakeAudioEngine.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "src/core/time/SleepTimeoutManager.h"
#include "src/core/time/TimeDoubles_testsupport.h"

namespace Orvane::Media {
namespace {

// The player over the fake engine, whose sources follow the loop's manual clock.
class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sleep.Initialize();
        player->Initialize();
        // As the container would.
        ticks = loop.AddPhaseHandler(Platform::FramePhase::Ticks, [this] { player->Tick(); });
        // This subscription belongs to the first player, while the speed event below is static and
        // goes on reporting whichever player exists.
        ended = player->OnPlaybackEnded().Subscribe([this] { ++endings; });
        speedChanged = AudioPlayer::OnPlaybackSpeedChanged().Subscribe([this] { ++speedChanges; });
    }
    void TearDown() override
    {
        // The player is disposed while the loop, engine and scene it was built on still exist.
        player->Dispose();
        // Dropped before the speed is put back, so that the reset to 1.0 does not run the counting
        // handler.
        speedChanged.Reset();
        // The speed belongs to the process: later tests start where the app starts.
        AudioPlayer::SetSpeed(1.0f);
    }

    // The newest source, so after a second player is initialized this is that player's source. The
    // engine must have made at least one.
    Platform::FakeAudioSource& Source() { return *engine.Sources().back(); }
    // The loop counts in milliseconds: Seconds(12) advances it by 12000.
    void Seconds(double seconds) { loop.Advance(seconds * 1000.0); }

    // The members are built in this order and destroyed in reverse: the scene and engine need the
    // loop, the sleep manager needs the device, and the player needs all of them.
    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    Testing::TestDevice testDevice;
    Platform::DeviceInfo& device = testDevice.info;
    SleepTimeoutManager sleep{device};
    Platform::FakeAudioEngine engine{loop};
    std::unique_ptr<AudioPlayer> player = std::make_unique<AudioPlayer>(sleep, engine, scene);
    // The clip lasts 20 seconds, and the expected ends and fractions in the tests follow from that
    // length.
    std::shared_ptr<Platform::AudioClip> clip = Platform::FakeAudioEngine::MakeClip(20.0);
    Platform::Subscription ticks;
    Platform::Subscription ended;
    Platform::Subscription speedChanged;
    int endings = 0;
    int speedChanges = 0;
};

TEST_F(AudioPlayerTest, APlayedOutClipReadsItsLengthEndsOnceAndPlaysAgainFromTheStart)
{
    std::vector<float> positions;
    // Declared after the vector it fills, so the subscription is gone before the vector is.
    const Platform::Subscription moved =
        player->OnPlaybackPositionChanged().Subscribe([&](float position) { positions.push_back(position); });
    player->Play(clip, 0.0f);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(device.SleepTimeout(), Platform::DeviceInfo::SleepTimeoutNeverSleep);
    Seconds(12);
    EXPECT_NEAR(player->PlaybackPosition(), 12.0f, 1e-3);
    EXPECT_NEAR(positions.back(), 12.0f, 1e-3);
    // 12 + 10 = 22 seconds, two past the end of the clip, so the player has to find the end by
    // itself.
    Seconds(10);
    // Further ticks after the end give a repeated ending the chance to show up in the count below.
    loop.RunFrames(3);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->StoppedAtTheEnd());
    // Compared exactly: the position at the end is the clip's length itself, not the last position
    // measured before it.
    EXPECT_EQ(player->PlaybackPosition(), 20.0f);
    EXPECT_EQ(endings, 1);
    // Once the clip is over the device may sleep again.
    EXPECT_NE(device.SleepTimeout(), Platform::DeviceInfo::SleepTimeoutNeverSleep);

    // Without a clip argument the player takes the one it already has.
    player->Play(0.0f);
    Seconds(1);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FALSE(player->StoppedAtTheEnd());
    EXPECT_NEAR(player->PlaybackPosition(), 1.0f, 1e-3);
    EXPECT_EQ(endings, 1);
}

TEST_F(AudioPlayerTest, SkipsStayInsideTheClipAndLeaveThePlayingStateAlone)
{
    struct Case {
        float at;
        float skip;
        float lands;
    };
    // The clip runs from 0 to 20: 5 - 15 = -10 lands on 0, 17 + 15 = 32 lands on 20, 5 + 15 meets
    // the end exactly, and 8 + 4 = 12 needs no limit.
    for (const Case& c : {Case{5, -15, 0}, Case{17, 15, 20}, Case{5, 15, 20}, Case{8, 4, 12}}) {
        SCOPED_TRACE(std::to_string(c.at) + " + " + std::to_string(c.skip));
        player->Play(clip, c.at);
        // Paused before the skip, so a skip that resumed playback would fail the last check. The
        // clock does not move in this loop.
        player->Pause();
        player->Skip(c.skip);
        EXPECT_NEAR(player->PlaybackPosition(), c.lands, 1e-3);
        EXPECT_FALSE(player->IsPlaying());
    }
}

TEST_F(AudioPlayerTest, APositionSetAfterTheEndLeavesTheEndAndPausesAtIt)
{
    player->Play(clip, 19.0f);
    // From 19 seconds, two more pass the end at 20.
    Seconds(2);
    loop.RunFrames(1);
    ASSERT_TRUE(player->StoppedAtTheEnd());
    // A quarter of 20 seconds is 5.
    player->SetNormalizedPlaybackPosition(0.25f);
    EXPECT_FALSE(player->StoppedAtTheEnd());
    EXPECT_NEAR(player->PlaybackPosition(), 5.0f, 1e-3);
    EXPECT_NEAR(player->GetNormalizedPlaybackPosition(), 0.25f, 1e-4);
    // Two frames show that the seek does not set the clip playing again later.
    loop.RunFrames(2);
    EXPECT_FALSE(player->IsPlaying());
    // 3.0 would be 60 seconds; the fraction is held to the clip, so the position is its end.
    player->SetNormalizedPlaybackPosition(3.0f);
    EXPECT_NEAR(player->PlaybackPosition(), 20.0f, 1e-3);
}

TEST_F(AudioPlayerTest, WithoutAClipPlayAndNormalizedSeeksOnlyLog)
{
    Platform::Testing::LogCapture log;
    player->Play();
    player->SetNormalizedPlaybackPosition(0.5f);
    // Skip without a clip changes nothing and logs nothing, which is why two errors are expected
    // from three calls.
    player->Skip(5);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->PlaybackPosition(), 0.0f);
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(
        errors[0].find("[AudioPlayer] You're trying to play the clip but clip is null. This call will be ignored."),
        std::string::npos);
    EXPECT_NE(errors[1].find("[AudioPlayer] You're trying to set normalized playback position but clip is null. "
                             "This call will be ignored."),
              std::string::npos);
}

TEST_F(AudioPlayerTest, ASpeedGoesToTheRateAndTheShifterOnceAndOnlyAPositiveOne)
{
    player->Play(clip, 0.0f);
    AudioPlayer::SetSpeed(1.5f);
    EXPECT_EQ(speedChanges, 1);
    EXPECT_EQ(AudioPlayer::GetSpeed(), 1.5f);
    EXPECT_EQ(Source().Pitch(), 1.5f);
    ASSERT_NE(AudioPlayer::MixerGroup(), nullptr);
    EXPECT_EQ(Source().OutputGroup(), AudioPlayer::MixerGroup());
    // The source plays 1.5 times as fast, which also raises the pitch; the shifter gets the
    // inverse, about 0.667, to bring the voice back down.
    EXPECT_FLOAT_EQ(*AudioPlayer::MixerGroup()->GetFloat("PitchShift"), 1.0f / 1.5f);
    // Setting the same speed again raises no second event.
    AudioPlayer::SetSpeed(1.5f);
    EXPECT_EQ(speedChanges, 1);
    // Positions stay in clip seconds: 3 s of listening at 1.5 is 4.5 s of the clip.
    Seconds(3);
    EXPECT_NEAR(player->PlaybackPosition(), 4.5f, 1e-3);

    struct Refused {
        float value;
        const char* text;
    };
    // The texts are the forms SpeedText gives these values. Both infinity and NaN need their own
    // refusal, since a test for "not above zero" alone would let infinity through.
    for (const Refused& r :
         {Refused{0.0f, "0"}, Refused{-1.0f, "-1"}, Refused{std::numeric_limits<float>::quiet_NaN(), "NaN"},
          Refused{std::numeric_limits<float>::infinity(), "Infinity"}}) {
        SCOPED_TRACE(r.text);
        // A new capture for each value, so exactly one error is expected each time.
        Platform::Testing::LogCapture log;
        AudioPlayer::SetSpeed(r.value);
        EXPECT_EQ(AudioPlayer::GetSpeed(), 1.5f);
        EXPECT_EQ(speedChanges, 1);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("[AudioPlayer] Speed " + std::string(r.text) +
                                       " is not allowed, this call will be ignored."),
                  std::string::npos);
    }
}

TEST_F(AudioPlayerTest, TheSpeedOutlivesAPlayerAndReachesTheNextOne)
{
    AudioPlayer::SetSpeed(1.25f);
    // A reload: the player goes with its container and a new one comes.
    player->Dispose();
    // The disposed player's source is gone after a frame, but its place in the engine's list stays
    // as a null.
    loop.RunFrames(1);
    EXPECT_EQ(engine.Sources().front(), nullptr);
    // The tick handler reaches the player through this member, so it drives the new one from here
    // on, and teardown disposes the new one too.
    player = std::make_unique<AudioPlayer>(sleep, engine, scene);
    player->Initialize();
    EXPECT_EQ(Source().Pitch(), 1.25f);
    // 1 / 1.25 = 0.8: the new player applies the kept speed without another SetSpeed.
    EXPECT_FLOAT_EQ(*AudioPlayer::MixerGroup()->GetFloat("PitchShift"), 0.8f);
}

} // namespace
} // namespace Orvane::Media
