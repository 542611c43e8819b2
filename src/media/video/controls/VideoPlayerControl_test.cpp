/*
 * Drives the video control layer with a fake player, a hand-stepped loop and bare scene nodes, and
 * checks its stall reports, progress bars, buffered segments, scrubbing, overlay, options
 * drop-down and muted icon. The fixture wires the parts under an inactive root, gives the control
 * its manager and settings, then activates the root and runs a frame. A test then changes fields
 * on the fake player or calls a handler, steps the loop, and reads what was recorded: player
 * events, thin-bar values, seek calls or overlay visibility changes. Time has to be stepped before
 * results are read, because reports and fades appear as the loop runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/media/DeviceMuteState.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SegmentsGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/controls/DisabledAudioView.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/controls/VideoSliderEventTrigger.h"
#include "src/ui/helpers/PointerClickHelper.h"
#include "tests/doubles/VideoScreenDouble.h"

namespace Orvane::Media {
namespace {

using Platform::MediaEventType;

// The control layer on show 21's playlist with the fake player, its parts as bare nodes.
class VideoPlayerControlTest : public ::testing::Test {
protected:
    VideoPlayerControlTest()
    {
        // The root stays inactive while components are added, so activation at the end of the
        // constructor finds the parts, the manager and the event recorder already in place.
        root.SetActive(false);
        VideoPlayerControl::Parts parts;
        parts.videoScreen = &screen;
        parts.overlayCanvasGroup = &Group("Overlay");
        // Transparent and inactive is the closed state that the tests open the overlay from.
        parts.overlayCanvasGroup->SetAlpha(0.0f);
        parts.overlayCanvasGroup->GetNode().SetActive(false);
        parts.regularProgressBarCanvasGroup = &Group("ThinBar");
        parts.timelineCanvasGroup = &Group("Timeline");
        parts.timelineCanvasGroup->SetAlpha(0.0f);
        // The options group is a child of the overlay's node, unlike the other groups, which hang
        // directly under the root.
        parts.dropdownCanvasGroup = &Group("Options", &parts.overlayCanvasGroup->GetNode());
        parts.overlayDropdown = &parts.dropdownCanvasGroup->GetNode();
        parts.overlayDropdown->SetActive(false);
        parts.optionsToggle = &root.CreateChild("OptionsToggle").AddComponent<Platform::Toggle>();
        parts.overlayDisableTouchZone = &root.CreateChild("CloseZone").AddComponent<UI::PointerClickHelper>();
        Platform::Node& slider = root.CreateChild("Slider");
        parts.overlaySlider = &slider.AddComponent<Platform::Slider>();
        // The trigger shares the slider's node. Tests call its pointer handlers directly instead
        // of sending input through the scene.
        trigger = &slider.AddComponent<VideoSliderEventTrigger>();
        parts.regularProgressSlider = &root.CreateChild("ThinSlider").AddComponent<Platform::Slider>();
        // Keeps the values the thin slider announces, so a test can tell one write from several
        // with the same result, or from none.
        parts.regularProgressSlider->onValueChanged.Add([this](float value) { thinBarWrites.push_back(value); });
        parts.overlayBufferedSegments = &root.CreateChild("Segments").AddComponent<Platform::SegmentsGraphic>();
        parts.regularBufferedSegments = &root.CreateChild("ThinSegments").AddComponent<Platform::SegmentsGraphic>();
        Platform::Node& muted = root.CreateChild("Muted");
        auto& mutedGroup = muted.AddComponent<Platform::CanvasGroup>();
        auto& mutedView = muted.AddComponent<DisabledAudioView>();
        mutedView.SetCanvasGroup(&mutedGroup);
        mutedView.Construct(&muteState);
        parts.disabledAudioView = &mutedView;
        control = &root.AddComponent<VideoPlayerControl>();
        control->Construct(*rig.manager);
        control->SetParts(parts);
        // The drag test depends on this value: with 2, pointer down and the first drag leave the
        // player alone, and the second drag is the first to seek.
        control->SetTimeSliderTrashHoldSetting(2.0f);
        // Listens on the player's own event stream, so reports made by the control and events a
        // test raises by hand land in the same list, in order. Other event types are dropped,
        // which keeps exact list comparisons free of play or load events.
        rig.player.Events().Add([this](Platform::IMediaPlayer&, Platform::MediaEvent event) {
            if (event.type == MediaEventType::Stalled || event.type == MediaEventType::Unstalled)
                stalls.push_back(event.type);
        });
        root.SetActive(true);
        // One frame lets start-up work run before the test body begins.
        rig.loop().RunFrames(1);
    }

    // A null parent puts the new node directly under the root.
    Platform::CanvasGroup& Group(const std::string& name, Platform::Node* parent = nullptr)
    {
        return (parent ? *parent : root).CreateChild(name).AddComponent<Platform::CanvasGroup>();
    }
    // Show 21 built with episode 102's video, the player on it.
    void Watch(double duration = 100.0)
    {
        // ASSERT_TRUE needs a function returning void. On failure it leaves this helper, not the
        // test that called it.
        ASSERT_TRUE(rig.Build(102, Testing::VideoModelRig::Video(std::nullopt)));
        rig.Watch(1, duration);
        control->SetMediaPlayer(&rig.player);
        // Drops the calls made during setup, so Seeks() starts empty and reports what the test
        // itself caused.
        rig.player.calls.clear();
    }
    std::vector<std::string> Seeks() const
    {
        std::vector<std::string> seeks;
        // Searching backwards from position 0 can match only at the start of the string, so this
        // is a prefix test. An entry such as "SeekFast 50" is kept whole, so its target can be
        // compared too.
        std::copy_if(rig.player.calls.begin(), rig.player.calls.end(), std::back_inserter(seeks),
                     [](const std::string& call) { return call.rfind("SeekFast", 0) == 0; });
        return seeks;
    }
    // The constructor's parts struct is a local, so tests reach the wired nodes through the
    // control.
    const VideoPlayerControl::Parts& Parts() const { return control->GetParts(); }

    // Declaration order matters: the scene takes its loop from the rig and the root node comes
    // from the scene, so they are built in this order and destroyed in reverse.
    Testing::VideoModelRig rig;
    Platform::Scene scene{rig.loop()};
    Platform::Node& root = scene.CreateNode("Control");
    Testing::VideoScreenDouble screen;
    Platform::DeviceMuteState muteState;
    VideoPlayerControl* control = nullptr;
    VideoSliderEventTrigger* trigger = nullptr;
    std::vector<MediaEventType> stalls;
    std::vector<float> thinBarWrites;
};

// Each rate is held for three frames, so a report repeated per frame would show as extra entries.
// A rate of 1.0 counts as stalled and 1.5 as recovered, so the limit lies between them.
TEST_F(VideoPlayerControlTest, ADisplayRateOfOneWhilePlayingIsOneStallAndAboveItOneRecovery)
{
    Watch();
    rig.player.Play();
    rig.player.displayRate = 1.0f;
    rig.loop().RunFrames(3);
    EXPECT_THAT(stalls, ::testing::ElementsAre(MediaEventType::Stalled));
    rig.player.displayRate = 1.5f;
    rig.loop().RunFrames(3);
    EXPECT_THAT(stalls, ::testing::ElementsAre(MediaEventType::Stalled, MediaEventType::Unstalled));
    // A rate of 0 is lower than the 1.0 reported as a stall above, so the list staying at two
    // entries shows that pausing takes the video out of the check.
    rig.player.Pause();
    rig.player.displayRate = 0.0f;
    rig.loop().RunFrames(3);
    EXPECT_EQ(stalls.size(), 2u) << "a paused video is not judged";
}

TEST_F(VideoPlayerControlTest, AStallThePlayerReportsItselfIsNotReportedAgain)
{
    Watch();
    // The healthy rate is set before playback starts, so the first frames give the control no
    // reason to report a stall.
    rig.player.displayRate = 30.0f;
    rig.player.Play();
    rig.loop().RunFrames(2);
    ASSERT_TRUE(stalls.empty());
    // The recorder stores this raised event as the first entry. A second Stalled would have to
    // come from the control judging the zero rate that follows.
    rig.player.RaiseEvent({MediaEventType::Stalled, Platform::MediaErrorCode::None});
    rig.player.displayRate = 0.0f;
    rig.loop().RunFrames(3);
    EXPECT_THAT(stalls, ::testing::ElementsAre(MediaEventType::Stalled)) << "the player's own report only";
    // The rate is still 0 when the player says the stall is over. The control must not turn that
    // old reading into a new stall during the next three frames.
    rig.player.RaiseEvent({MediaEventType::Unstalled, Platform::MediaErrorCode::None});
    rig.loop().RunFrames(3);
    EXPECT_THAT(stalls, ::testing::ElementsAre(MediaEventType::Stalled, MediaEventType::Unstalled))
        << "the last second's rate still shows the stall that ended";
    // The rate has to recover before a drop counts again: 30 makes the control ready for a new
    // report, then 1.0 brings the third entry.
    rig.player.displayRate = 30.0f;
    rig.loop().RunFrames(2);
    rig.player.displayRate = 1.0f;
    rig.loop().RunFrames(2);
    EXPECT_THAT(stalls,
                ::testing::ElementsAre(MediaEventType::Stalled, MediaEventType::Unstalled, MediaEventType::Stalled))
        << "a new stall after the rate recovered";
}

TEST_F(VideoPlayerControlTest, WithoutMediaInfoNothingIsDrawnAndNothingReported)
{
    rig.player.OpenMedia("http://video/missing.m3u8", true);
    // There is a buffered range that could be drawn, so the empty segment list below is due to the
    // missing media information and not to an empty buffer.
    rig.player.bufferedRanges = {{0.0, 5.0}};
    control->SetMediaPlayer(&rig.player);
    control->SetMediaPlayer(nullptr);
    EXPECT_EQ(control->MediaPlayer(), &rig.player) << "a null player keeps the previous one";
    rig.loop().RunFrames(3);
    EXPECT_TRUE(stalls.empty());
    EXPECT_TRUE(thinBarWrites.empty());
    EXPECT_TRUE(Parts().overlayBufferedSegments->Segments().empty());
    // The overlay is held to the same condition: its node stays inactive without media
    // information.
    control->OpenOverlay();
    EXPECT_FALSE(Parts().overlayCanvasGroup->GetNode().ActiveSelf());
}

TEST_F(VideoPlayerControlTest, AZeroDurationLeavesTheThinBarAndDrawsNoSegments)
{
    // With a duration of 0 there is no fraction to compute from a position, so neither the thin
    // bar nor the segments may be written, even though a range is buffered.
    Watch(0.0);
    rig.player.bufferedRanges = {{0.0, 5.0}};
    rig.loop().RunFrames(3);
    EXPECT_TRUE(thinBarWrites.empty());
    EXPECT_TRUE(Parts().regularBufferedSegments->Segments().empty());

    // The duration changes on the same player without another SetMediaPlayer call, so the control
    // has to pick up the new value while frames run.
    rig.player.duration = 100.0;
    rig.player.bufferedRanges = {{0.0, 50.0}, {60.0, 95.0}};
    rig.player.SeekFast(25.0);
    rig.loop().RunFrames(3);
    EXPECT_THAT(thinBarWrites, ::testing::ElementsAre(0.25f)) << "written once while the fraction holds";
    // Segments are a flat list of start and end fractions of the 100 s duration: 0 and 50 give 0.0
    // and 0.5, and 60 gives 0.6. The end at 95 s is expected as 1.0, not 0.95, so that range is
    // drawn through to the end of the bar.
    const std::vector<float> expected{0.0f, 0.5f, 0.6f, 1.0f};
    EXPECT_EQ(Parts().overlayBufferedSegments->Segments(), expected);
    EXPECT_EQ(Parts().regularBufferedSegments->Segments(), expected);
}

TEST_F(VideoPlayerControlTest, ATapOnTheSliderSeeksNowhereAndPlaysWhileADragSeeksFromItsThirdStep)
{
    Watch();
    // Guards against handlers being registered twice, which would make one drag count as two steps
    // below.
    ASSERT_EQ(trigger->EntriesCount(), 1u);
    ASSERT_FALSE(rig.player.IsPlaying());
    Platform::PointerEventData event;
    trigger->OnPointerDown(event);
    // Down and up without a drag is a tap: the position stays and the paused player starts.
    trigger->OnPointerUp(event);
    EXPECT_TRUE(Seeks().empty());
    EXPECT_TRUE(rig.player.IsPlaying());

    // Moves the handle without raising the slider's change event, so the seek seen later comes
    // from the drag handler reading the value: 0.5 of 100 s is 50.
    Parts().overlaySlider->SetValueWithoutNotify(0.5f);
    trigger->OnPointerDown(event);
    trigger->OnDrag(event);
    EXPECT_TRUE(Seeks().empty());
    EXPECT_TRUE(rig.player.IsPlaying());
    // The second drag crosses the threshold, and three things change together: the first seek, the
    // pause and the hidden thin bar.
    trigger->OnDrag(event);
    EXPECT_THAT(Seeks(), ::testing::ElementsAre("SeekFast 50"));
    EXPECT_FALSE(rig.player.IsPlaying()) << "paused while scrubbing";
    EXPECT_EQ(Parts().regularProgressBarCanvasGroup->Alpha(), 0.0f);
    Parts().overlaySlider->SetValueWithoutNotify(0.75f);
    // Past the threshold a further drag seeks at once, here to 0.75 of 100 s.
    trigger->OnDrag(event);
    EXPECT_THAT(Seeks(), ::testing::ElementsAre("SeekFast 50", "SeekFast 75"));
    // Releasing ends the scrub: playback resumes and the thin bar returns.
    trigger->OnPointerUp(event);
    EXPECT_TRUE(rig.player.IsPlaying());
    EXPECT_EQ(Parts().regularProgressBarCanvasGroup->Alpha(), 1.0f);
}

TEST_F(VideoPlayerControlTest, OpeningBeforeTheVideoIsKnownDoesNothingAndRaisesNothing)
{
    std::vector<bool> visibility;
    control->OnOverlayVisibilityChanged().Add([&](bool visible) { visibility.push_back(visible); });
    // The control has no player yet, so the request is dropped without a visibility event. It is
    // not kept for later either, as the list is still empty after Watch().
    control->OpenOverlay();
    EXPECT_FALSE(control->IsOverlayOpened());
    EXPECT_TRUE(visibility.empty());

    Watch();
    control->SetCanOpenOverlay(false);
    control->OpenOverlay();
    EXPECT_TRUE(visibility.empty()) << "held while the screen prepares the first episode";
    control->SetCanOpenOverlay(true);
    control->OpenOverlay();
    // Longer than the opening fade, so the opened state is read after it has settled.
    rig.loop().Advance(400);
    EXPECT_TRUE(control->IsOverlayOpened());
    EXPECT_THAT(visibility, ::testing::ElementsAre(true));
}

TEST_F(VideoPlayerControlTest, OpeningOverAStreamThatNeverLoadedDoesNothingAndRaisesNothing)
{
    ASSERT_TRUE(rig.Build(102, Testing::VideoModelRig::Video(std::nullopt)));
    rig.player.OpenMedia("http://video/master.m3u8", false);
    // The manager is set up by hand: the player is added, made current, and the video index is
    // set. The model therefore has a current video, and the stream is what keeps the overlay
    // closed.
    rig.manager->AddPlayer(&rig.player);
    rig.manager->SetCurrentPlayer(&rig.player);
    rig.manager->OnVideoChanged(1);
    control->SetMediaPlayer(&rig.player);
    std::vector<bool> visibility;
    control->OnOverlayVisibilityChanged().Add([&](bool visible) { visibility.push_back(visible); });
    control->OpenOverlay();
    rig.loop().Advance(400);
    EXPECT_FALSE(control->IsOverlayOpened());
    EXPECT_TRUE(visibility.empty());
}

TEST_F(VideoPlayerControlTest, WithTheOptionsOpenTheFirstCloseTapClosesThemAndTheSecondTheOverlay)
{
    Watch();
    std::vector<bool> visibility;
    control->OnOverlayVisibilityChanged().Add([&](bool visible) { visibility.push_back(visible); });
    control->OpenOverlay();
    rig.loop().Advance(400);
    // Turning the toggle on activates the drop-down at once but still transparent. The fade then
    // needs the loop to advance.
    Parts().optionsToggle->SetIsOn(true);
    EXPECT_TRUE(Parts().overlayDropdown->ActiveSelf());
    EXPECT_EQ(Parts().dropdownCanvasGroup->Alpha(), 0.0f);
    // The two steps lie on either side of the 250 ms fade: at 200 ms the alpha is still below 1,
    // at 260 ms it has arrived.
    rig.loop().Advance(200);
    EXPECT_LT(Parts().dropdownCanvasGroup->Alpha(), 1.0f);
    rig.loop().Advance(60);
    EXPECT_EQ(Parts().dropdownCanvasGroup->Alpha(), 1.0f) << "the drop-down fades in over 0.25 s";

    // The first tap is used up by the options. It also turns the toggle off, and the visibility
    // list stays unchanged because the overlay itself remains open.
    Parts().overlayDisableTouchZone->OnPointerClick().Invoke();
    rig.loop().Advance(400);
    EXPECT_FALSE(Parts().overlayDropdown->ActiveSelf());
    EXPECT_FALSE(Parts().optionsToggle->IsOn());
    EXPECT_TRUE(control->IsOverlayOpened());
    EXPECT_THAT(visibility, ::testing::ElementsAre(true));

    // With the options closed, the same zone now closes the overlay, and its node is inactive once
    // the fade has run.
    Parts().overlayDisableTouchZone->OnPointerClick().Invoke();
    rig.loop().Advance(400);
    EXPECT_FALSE(control->IsOverlayOpened());
    EXPECT_FALSE(Parts().overlayCanvasGroup->GetNode().ActiveSelf());
    EXPECT_THAT(visibility, ::testing::ElementsAre(true, false));
}

TEST_F(VideoPlayerControlTest, TheMutedIconStaysHiddenWhileTheOverlayIsOpen)
{
    Watch();
    muteState.SetMuted(true);
    Platform::Node& icon = Parts().disabledAudioView->GetNode();
    EXPECT_TRUE(icon.ActiveSelf());
    control->OpenOverlay();
    rig.loop().Advance(400);
    EXPECT_FALSE(icon.ActiveSelf());
    control->CloseOverlay();
    // Checks the middle of the closing fade. The icon may return only when the overlay is gone,
    // which the further 400 ms allow for.
    rig.loop().Advance(100);
    EXPECT_FALSE(icon.ActiveSelf()) << "still covered during the close fade";
    rig.loop().Advance(400);
    EXPECT_TRUE(icon.ActiveSelf());
}

} // namespace
} // namespace Orvane::Media
