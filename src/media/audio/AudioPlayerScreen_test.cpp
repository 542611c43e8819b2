/*
 * Tests the audio screen's pure helpers with tables of cases, and the playback slider with a
 * fixture that records what it raises. The slider tests cover its three situations: free, held by
 * a finger, and switched off while loading.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/input/PointerEventData.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Slider.h"
#include "src/media/audio/AudioPlaybackSlider.h"
#include "src/media/audio/AudioPlayerScreen.h"

namespace Orvane::Media {
namespace {

TEST(AudioPlayerScreenTimeText, ReadsWholeMinutesAndTwoDigitSeconds)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded, so 3599.9 stays at 59:59. Negative time reads as zero, and
    // minutes run past 60 without turning into hours.
    const Case cases[] = {
        {0.0f, "0:00"},  {-3.0f, "0:00"},   {9.99f, "0:09"},          {42.0f, "0:42"},
        {61.5f, "1:01"}, {600.0f, "10:00"}, {75.0f * 60.0f, "75:00"}, {3599.9f, "59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AudioPlayerScreen::GetTimeString(c.seconds), c.text) << c.seconds;
}

TEST(AudioPlayerScreenStartPosition, SavedPositionWishAndAlmostFinished)
{
    struct Case {
        std::optional<float> wish;
        std::optional<int> saved;
        float length;
        float start;
    };
    // The wish is a fraction of the length, the saved position is in seconds: 0.5 of 1200 gives
    // 600. The end rule applies to both: 0.999 of 1200 is 1198.8, inside the last 10 s, so it
    // restarts. Exactly 10 s before the end, at 1190, is still kept.
    const Case cases[] = {
        {std::nullopt, 42, 1200.0f, 42.0f},
        {std::nullopt, std::nullopt, 1200.0f, 0.0f},
        // Within the last 10 s, or past the end: from the beginning.
        {std::nullopt, 1191, 1200.0f, 0.0f},
        {std::nullopt, 1190, 1200.0f, 1190.0f},
        {std::nullopt, 5000, 1200.0f, 0.0f},
        // A negative saved position must not reach the player.
        {std::nullopt, -7, 1200.0f, 0.0f},
        // A position released on the slider while loading wins over the saved one.
        {0.5f, 42, 1200.0f, 600.0f},
        {0.0f, 42, 1200.0f, 0.0f},
        {0.999f, 42, 1200.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AudioPlayerScreen::StartPosition(c.wish, c.saved, c.length), c.start)
            << c.wish.value_or(-1) << " " << c.saved.value_or(-1);
}

// The slider on its own node, with what it raised.
class AudioPlaybackSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Node& node = scene.CreateNode("Slider");
        slider = &node.AddComponent<Platform::Slider>();
        playback = &node.AddComponent<AudioPlaybackSlider>();
        playback->SetSlider(slider);
        // Called by hand, since the fixture does not run the scene's frames.
        playback->Start();
        changed = playback->OnSliderValueChanged().Subscribe([this](float v) { changes.push_back(v); });
        released = playback->OnSliderReleased().Subscribe([this](float v) { releases.push_back(v); });
    }

    Platform::Scene scene;
    Platform::Slider* slider = nullptr;
    AudioPlaybackSlider* playback = nullptr;
    Platform::PointerEventData pointer{nullptr};
    std::vector<float> changes;
    std::vector<float> releases;
    Platform::Subscription changed;
    Platform::Subscription released;
};

TEST_F(AudioPlaybackSliderTest, FollowsThePlayerOnceAndUserChangesPassOn)
{
    playback->SetPlaybackPosition(0.25f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    slider->SetValue(0.5f);
    // The first entry comes from SetPlaybackPosition, so subscribers hear about moves by the
    // player as well as by the user.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_TRUE(releases.empty());
}

TEST_F(AudioPlaybackSliderTest, HeldSliderIgnoresThePlayerAndReportsWhereItWasLetGo)
{
    playback->OnPointerDown(pointer);
    // Stands in for a drag without adding to changes.
    slider->SetValueWithoutNotify(0.75f);
    playback->SetPlaybackPosition(0.1f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    playback->OnPointerUp(pointer);
    // Reports the slider's own value at release, not the 0.1 the player sent meanwhile.
    EXPECT_EQ(releases, (std::vector<float>{0.75f}));
    playback->SetPlaybackPosition(0.1f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.1f);
}

TEST_F(AudioPlaybackSliderTest, SliderOffWhileLoadingFollowsThePlayerAndReleasesNothing)
{
    slider->SetInteractable(false);
    // A press on a slider that is off does not start a hold, so the next position still gets
    // through.
    playback->OnPointerDown(pointer);
    playback->SetPlaybackPosition(0.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.4f);
    playback->OnPointerUp(pointer);
    EXPECT_TRUE(releases.empty());
}

} // namespace
} // namespace Orvane::Media
