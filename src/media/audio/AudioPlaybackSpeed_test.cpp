/*
 * Drives the speed drawer through its registered template and checks that the process-wide speed,
 * the ruler, the bars, the preset lights and the speed text agree. A test calls Open() first,
 * because it fills the scroller and scroll pointers that the other helpers use. Time passes only
 * when a test advances the fixture's loop, so a tween can be examined midway. The speed is static
 * state of AudioPlayer that outlives the drawer, so each teardown puts it back to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/PointerEventData.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "src/media/audio/AudioPlaybackSpeedBottomDrawerScreen.h"
#include "src/media/audio/AudioPlaybackSpeedPresetButton.h"
#include "src/media/audio/AudioPlaybackSpeedScroller.h"
#include "src/media/audio/AudioPlaybackSpeedScrollerBar.h"
#include "src/media/audio/AudioPlaybackSpeedTemplates.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

namespace Orvane::Media {
namespace {

// The drawer from its template on the regular stack, on the app's canvas and the manual clock.
class AudioPlaybackSpeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Screen::SetSize(360, 640);
        t.UseAppCanvas();
        AudioPlaybackSpeedTemplates::Register(t.templates);
        speedChanged = AudioPlayer::OnPlaybackSpeedChanged().Subscribe([this] { ++speedChanges; });
    }
    void TearDown() override
    {
        // The subscription goes first, so that the reset on the next line is not counted and the
        // callback, which holds `this`, cannot outlive the fixture.
        speedChanged.Reset();
        AudioPlayer::SetSpeed(1.0f);
        Platform::Screen::Reset();
    }

    // Each call replaces the two pointers, so they refer to the drawer opened last.
    AudioPlaybackSpeedBottomDrawerScreen& Open()
    {
        auto* drawer = t.screens.CreateScreen<AudioPlaybackSpeedBottomDrawerScreen>();
        EXPECT_NE(drawer, nullptr);
        t.loop.RunFrames(2);
        scroller = drawer->Scroller();
        scroll = scroller->GetNode().GetComponent<Platform::ScrollRect>();
        return *drawer;
    }
    // The exact comparison works because the values asked for here (1, 1.5 and 2) have exact
    // binary forms. The search starts at the scroller's parent, so it also covers nodes beside the
    // ruler.
    AudioPlaybackSpeedPresetButton& Preset(float value) const
    {
        for (auto* preset : scroller->GetNode().Parent()->GetComponentsInChildren<AudioPlaybackSpeedPresetButton>())
            if (preset->TargetValue() == value)
                return *preset;
        throw std::runtime_error("no preset of " + std::to_string(value));
    }
    // The bar standing for that speed.
    const AudioPlaybackSpeedScrollerBar& Bar(float value) const
    {
        // A tolerance is needed here, since a step such as 1.1 has no exact float form.
        for (const auto* bar : scroller->Bars())
            if (std::fabs(bar->targetValue - value) < 1e-4f)
                return *bar;
        throw std::runtime_error("no bar of " + std::to_string(value));
    }
    float PresetLight(float value) const
    {
        // The preset's text runs from the muted ink to the accent's blue channel.
        const Platform::Color& color = Preset(value).GetNode().GetComponentInChildren<Platform::Text>()->GetColor();
        // A blue of 0.48 gives 0 and 0.93 gives 1, so a preset halfway lit, at 0.705, gives 0.5.
        return (color.b - 0.48f) / (0.93f - 0.48f);
    }
    // The ruler let go at `raw` after a drag.
    void ReleaseAt(float raw)
    {
        Platform::PointerEventData data(nullptr);
        scroller->OnBeginDrag(data);
        // With a range of 0.5 to 2, a raw 1.26 becomes 0.76 / 1.5, about 0.507. A raw 0.42 becomes
        // about -0.053, a ruler pulled past its low end.
        scroll->SetHorizontalNormalizedPosition((raw - scroller->Min()) / (scroller->Max() - scroller->Min()));
        t.loop.RunFrames(1);
        scroller->OnEndDrag(data);
    }
    void Seconds(double seconds) { t.loop.Advance(seconds * 1000.0); }

    Testing::ScreenStackFixture t;
    AudioPlaybackSpeedScroller* scroller = nullptr;
    Platform::ScrollRect* scroll = nullptr;
    Platform::Subscription speedChanged;
    int speedChanges = 0;
};

TEST_F(AudioPlaybackSpeedTest, OpenedAtOneItCentresThatBarAtOnceWithoutAChange)
{
    AudioPlaybackSpeedBottomDrawerScreen& drawer = Open();
    EXPECT_NEAR(scroller->GetRawValueFromScrollPosition(), 1.0f, 1e-3f);
    EXPECT_FALSE(scroller->IsTweening());
    EXPECT_EQ(drawer.PlaybackSpeedText()->GetText(), "1");
    EXPECT_EQ(speedChanges, 0);
    EXPECT_NEAR(Bar(1.0f).SelectedValue(), 1.0f, 1e-2f);
    // A bar one whole step away must be exactly unselected, not merely dim.
    EXPECT_EQ(Bar(1.1f).SelectedValue(), 0.0f);
    // One bar a step from 0.5 to 2.
    EXPECT_EQ(scroller->Bars().size(), 16u);
    EXPECT_NEAR(PresetLight(1.0f), 1.0f, 1e-2f);
    EXPECT_FALSE(drawer.IsFullscreenOpaqueWhenFadedIn());
}

TEST_F(AudioPlaybackSpeedTest, ALetGoRulerSnapsToTheNearestStepOverTheSnapTime)
{
    struct Case {
        float raw;
        float snapped;
        const char* label;
    };
    // 1.25 is a tie between two steps and is expected to go down to 1.2. 0.42 lies below the range
    // and lands on its low end.
    for (const Case& c : {Case{1.26f, 1.3f, "1.3"}, Case{1.25f, 1.2f, "1.2"}, Case{0.42f, 0.5f, "0.5"}}) {
        SCOPED_TRACE(c.label);
        AudioPlaybackSpeedBottomDrawerScreen& drawer = Open();
        ReleaseAt(c.raw);
        // The speed follows at once, the ruler over the snap.
        EXPECT_NEAR(AudioPlayer::GetSpeed(), c.snapped, 1e-5f);
        EXPECT_EQ(drawer.PlaybackSpeedText()->GetText(), c.label);
        EXPECT_TRUE(scroller->IsTweening());
        Seconds(0.1);
        EXPECT_TRUE(scroller->IsTweening());
        // Still moving after 0.1 s and at rest after 0.25 s in total: the snap time lies between
        // the two.
        Seconds(0.15);
        EXPECT_FALSE(scroller->IsTweening());
        EXPECT_NEAR(scroller->GetRawValueFromScrollPosition(), c.snapped, 2e-3f);
        // The next case opens a new drawer, which starts at the speed this one left behind, not at
        // 1.
        t.screens.CloseScreen(drawer, true, true);
        t.loop.RunFrames(2);
    }
}

TEST_F(AudioPlaybackSpeedTest, APresetSetsItsSpeedAtOnceWhileTheRulerAndLightsFollowTheTween)
{
    AudioPlaybackSpeedBottomDrawerScreen& drawer = Open();
    Preset(2.0f).GetNode().GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_EQ(AudioPlayer::GetSpeed(), 2.0f);
    EXPECT_EQ(speedChanges, 1);
    EXPECT_EQ(drawer.PlaybackSpeedText()->GetText(), "2");
    Seconds(0.1);
    // Sampled midway: the margins of 0.05 prove that the ruler has left 1 and has not yet reached
    // 2, although the speed is already 2.
    const float halfway = scroller->GetRawValueFromScrollPosition();
    EXPECT_GT(halfway, 1.05f);
    EXPECT_LT(halfway, 1.95f);
    EXPECT_LT(Bar(1.0f).SelectedValue(), 1.0f);
    EXPECT_LT(PresetLight(1.0f), 1.0f);
    Seconds(0.15);
    EXPECT_NEAR(scroller->GetRawValueFromScrollPosition(), 2.0f, 1e-3f);
    EXPECT_NEAR(Bar(2.0f).SelectedValue(), 1.0f, 1e-2f);
    EXPECT_NEAR(PresetLight(2.0f), 1.0f, 1e-2f);
    EXPECT_NEAR(PresetLight(1.0f), 0.0f, 1e-2f);
    // The ruler has swept over the steps between 1 and 2 by now, and none of them may have been
    // announced as a speed of its own.
    EXPECT_EQ(speedChanges, 1);
}

TEST_F(AudioPlaybackSpeedTest, APresetLightsByItsDistanceFromTheRuler)
{
    Open();
    struct Case {
        float raw;
        float light;
    };
    for (const Case& c : {Case{1.5f, 1.0f}, Case{1.55f, 0.5f}, Case{1.45f, 0.5f}, Case{1.6f, 0.0f}, Case{1.8f, 0.0f}}) {
        SCOPED_TRACE(c.raw);
        // Fed directly, without moving the ruler. The light falls linearly over one step of 0.1:
        // 0.05 away on either side gives 0.5, and 0.1 or more gives 0.
        Preset(1.5f).OnRawValueChanged(c.raw);
        EXPECT_NEAR(PresetLight(1.5f), c.light, 2e-2f);
    }
}

TEST_F(AudioPlaybackSpeedTest, AValueOutsideTheRangeSelectsItsEnd)
{
    Open();
    for (const auto& [value, stepped] :
         std::vector<std::pair<float, float>>{{3.0f, 2.0f}, {0.1f, 0.5f}, {-4.0f, 0.5f}}) {
        SCOPED_TRACE(value);
        // Instant leaves no tween to wait for, so the position can be checked without advancing
        // the clock.
        scroller->SetSteppedValue(value, SetValueType::Instant);
        EXPECT_EQ(scroller->SteppedValue(), stepped);
        EXPECT_EQ(AudioPlayer::GetSpeed(), stepped);
        EXPECT_NEAR(scroller->GetRawValueFromScrollPosition(), stepped, 1e-3f);
    }
}

TEST_F(AudioPlaybackSpeedTest, AResizedDrawerKeepsTheSpeedCentred)
{
    Open();
    scroller->SetSteppedValue(1.5f, SetValueType::Instant);
    t.loop.RunFrames(1);
    const float width = scroller->GetNode().Transform().GetRect().width;
    Platform::Screen::SetSize(640, 360);
    t.loop.RunFrames(3);
    // Proves that the new size reached the ruler; without a changed width the checks below would
    // pass trivially.
    EXPECT_NE(scroller->GetNode().Transform().GetRect().width, width);
    EXPECT_NEAR(scroller->GetRawValueFromScrollPosition(), 1.5f, 1e-3f);
    EXPECT_NEAR(Bar(1.5f).SelectedValue(), 1.0f, 1e-2f);
}

} // namespace
} // namespace Orvane::Media
