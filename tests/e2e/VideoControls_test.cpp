/*
 * Drives the show player's screen with synthetic pointer input and with faults put into the back
 * end's answers, then checks what the controls, the player and the screen report. The tests open
 * the first episode and wait by running the loop until a condition holds, never by sleeping. The
 * fixture's helpers have an order: OpenFirstEpisode, then WaitForPlayer, which fills the screen
 * pointer and starts the event record that CountOf reads. The first test does without that pair
 * and keeps its own locals, because it needs a visible picture and a lifted blocker before it
 * taps.
 */
#include "tests/e2e/MediaE2eTest_testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/media/IMediaPlayer.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/SegmentsGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/media/video/AudioTracksLanguageValuesProvider.h"
#include "src/media/video/SubtitlesLanguageValuesProvider.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/controls/SubtitlesView.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/screen/VideoScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/UiBlocker.h"

namespace Orvane::E2e {
namespace {

constexpr int ShowId = 21;

// The point of the screen at a fraction of a node's rectangle.
Platform::Vector2 PointOf(const Platform::Node& node, float fractionX = 0.5f)
{
    // Fraction 0 is the left edge and 1 the right one; the height is always the middle. A
    // rectangle at x = 100 with width 400 gives 180 for 0.2 and 420 for 0.8, before the conversion
    // to screen coordinates.
    const Platform::Rect rect = node.Transform().GetWorldRect();
    return Platform::RectTransform::WorldToScreenPoint(
        {rect.x + rect.width * fractionX, rect.y + rect.height / 2.0f, 0.0f});
}

// The show player's controls through main's tables, over libmpv on the development back end's fixture.
class VideoControlsTest : public MediaE2eTest {
protected:
    VideoControlsTest() : MediaE2eTest(ShowId) { }

    void OpenFirstEpisode()
    {
        // Both at calls throw on a missing entry, so an empty episode list fails the test here
        // instead of opening an odd id.
        Protocol::ToonResourceExtensions::OpenScreenByContentType(
            ShowId, episodes.at(0).at("id").get<int>(), Protocol::ToonTypeSingle::Show, Screens(),
            run->Managers()->Resolve<Reader::ReadPageScreenManager>(), false);
    }

    // Waits for the screen's first player and records every event it gets from then on.
    Platform::IMediaPlayer* WaitForPlayer()
    {
        Platform::IMediaPlayer* player = nullptr;
        // The screen is looked up anew on each pass, as it may not be there yet, or be there
        // before it has a player. The outcome of the wait is not checked here: on a timeout the
        // caller gets null and has to assert on it.
        run->WaitUntil([&] {
            screen = Screens().FindScreen<Media::VideoScreen>();
            player = screen ? screen->CurrentPlayer() : nullptr;
            return player != nullptr;
        });
        // Events raised before this point are not in the record, so counts taken from it are
        // counts since the subscription. The handle goes into a member because it has to outlive
        // this call.
        if (player)
            recording = player->Events().Subscribe(
                [this](Platform::IMediaPlayer&, Platform::MediaEvent event) { events.push_back(event.type); });
        return player;
    }

    int CountOf(Platform::MediaEventType type) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    // Null until WaitForPlayer has run, and not owned by the fixture.
    Media::VideoScreen* screen = nullptr;
    // Types in order of arrival; a test may clear it to begin a new count.
    std::vector<Platform::MediaEventType> events;
    // Declared after events, so it is destroyed before the vector its handler writes to.
    Platform::Subscription recording;
};

TEST_F(VideoControlsTest, ATapOpensTheOverlayADragScrubsNextMovesOnAndTheCueShows)
{
    // This local hides the fixture's vector of the same name; so does the screen pointer below.
    // Nothing is recorded in this test.
    Platform::EventSystem events(run->loop);
    Platform::TestInputDriver input(run->loop, events);
    Protocol::ToonResourceExtensions::OpenScreenByContentType(
        ShowId, episodes.at(0).at("id").get<int>(), Protocol::ToonTypeSingle::Show, Screens(),
        run->Managers()->Resolve<Reader::ReadPageScreenManager>(), false);
    Media::VideoScreen* screen = nullptr;
    auto& blocker = run->Managers()->Resolve<UiBlocker>();
    // The conditions are joined so that they hold in the same pass: a player alone does not mean
    // that the screen takes input or shows a picture. Once this passes, screen and its current
    // player are not null, which the references below rely on.
    ASSERT_TRUE(run->WaitUntil([&] {
        screen = Screens().FindScreen<Media::VideoScreen>();
        Platform::IMediaPlayer* player = screen ? screen->CurrentPlayer() : nullptr;
        return player && player->Control() && player->Control()->IsPlaying() && !blocker.IsBlockedBy(screen) &&
               player->DisplayTexture() != nullptr;
    }));
    Platform::IMediaPlayer& player = *screen->CurrentPlayer();
    Media::VideoPlayerControl& control = *screen->GetParts().videoPlayerControl;

    Platform::Text& cue = *screen->GetParts().subtitlesView->GetNode().Find("Text")->GetComponent<Platform::Text>();
    ASSERT_TRUE(run->WaitUntil([&] { return cue.GetText() == "First cue"; }));

    Platform::Node* openZone = screen->GetNode().FindInChildren("OpenOverlayZone");
    ASSERT_NE(openZone, nullptr);
    // Without this check an overlay that was open from the start would satisfy the wait after the
    // tap.
    ASSERT_FALSE(control.IsOverlayOpened());
    input.Tap(PointOf(*openZone));
    ASSERT_TRUE(run->WaitUntil([&] { return control.IsOverlayOpened(); }));

    const Platform::Node& slider = control.GetParts().overlaySlider->GetNode();
    const double duration = player.Info()->Duration();
    // The duration is the divisor in the wait below.
    ASSERT_GT(duration, 0.0);
    input.Drag(PointOf(slider, 0.2f), PointOf(slider, 0.8f));
    // The drag ends at 0.8 of the slider. The window leaves room for an inexact landing and for
    // playback moving on: with a 10 s clip it accepts 7 s to 9.5 s, while the 2 s where the drag
    // began is rejected.
    ASSERT_TRUE(run->WaitUntil([&] {
        const double at = player.Info()->CurrentTime() / duration;
        return at > 0.7 && at < 0.95;
    })) << player.Info()->CurrentTime()
        << " of " << duration;

    const int second = episodes.at(1).at("id").get<int>();
    // The overlay may have shut itself during the wait for the scrub, so the tap is repeated only
    // in that case.
    if (!control.IsOverlayOpened()) {
        input.Tap(PointOf(*openZone));
        ASSERT_TRUE(run->WaitUntil([&] { return control.IsOverlayOpened(); }));
    }
    Platform::Node* next = screen->GetNode().FindInChildren("NextEpisode");
    ASSERT_NE(next, nullptr);
    input.Tap(PointOf(*next));
    // The screen's index, the screen's episode and the model's episode must agree in one pass, so
    // a switch that has reached only one of them does not count.
    ASSERT_TRUE(run->WaitUntil([&] {
        return screen->PlaylistIndex() == 1 && screen->CurrentEpisodeId() == second &&
               run->Managers()->Resolve<Media::VideoScreenManager>().CurrentEpisodeId() == second;
    })) << screen->PlaylistIndex();
    EXPECT_TRUE(backEnd.RequestsTo("GET", "/api/v1/toons/0/access").empty()) << "the pass badge waits for the title";
}

TEST_F(VideoControlsTest, AMasterThatAnswers404LeavesTheControlBlankAndTheOverlayShut)
{
    // Only the opened episode's: the next one's loads as usual.
    backEnd.AddFault({{"path", "/content/video/" + std::to_string(episodes.at(0).at("id").get<int>()) + "/master.m3u8"},
                      {"status", 404}});
    OpenFirstEpisode();
    Platform::IMediaPlayer* player = WaitForPlayer();
    ASSERT_NE(player, nullptr);
    Media::VideoPlayerControl& control = *screen->GetParts().videoPlayerControl;
    // Taken before the failure is reported, to show that the failure leaves the bar where it was.
    const float barBefore = control.GetParts().regularProgressSlider->Value();
    int overlayEvents = 0;
    // Counts openings and closings alike, since the flag is ignored.
    const Platform::Subscription overlay =
        control.OnOverlayVisibilityChanged().Subscribe([&](bool) { ++overlayEvents; });
    // Lets the handler do its checks once, however many errors are reported, and tells the wait
    // below that they were made at all.
    bool checked = false;
    // The failure closes the screen: everything of the control is looked at while it reports.
    const Platform::Subscription onError =
        player->Events().Subscribe([&](Platform::IMediaPlayer& failed, Platform::MediaEvent event) {
            if (event.type != Platform::MediaEventType::Error || checked)
                return;
            checked = true;
            EXPECT_EQ(failed.Info(), nullptr);
            EXPECT_EQ(control.GetParts().regularProgressSlider->Value(), barBefore);
            EXPECT_TRUE(control.GetParts().regularBufferedSegments->Segments().empty());
            EXPECT_TRUE(control.GetParts().overlayBufferedSegments->Segments().empty());
            // Asking for the overlay directly must do nothing either. The event count checked
            // after the wait covers this call too.
            control.OpenOverlay();
            EXPECT_FALSE(control.GetParts().overlayCanvasGroup->GetNode().ActiveSelf());
        });
    // From here on only the counters are read: the control may be gone together with its screen.
    ASSERT_TRUE(run->WaitUntil([&] { return checked; }));
    EXPECT_EQ(overlayEvents, 0);
    EXPECT_EQ(CountOf(Platform::MediaEventType::Stalled), 0);
}

TEST_F(VideoControlsTest, ATruncatedSegmentStallsAtMostOnceAndPlaybackGoesOn)
{
    // The second two seconds of the first episode's picture, in either variant, arrive cut short.
    const std::string episode = "/content/video/" + std::to_string(episodes.at(0).at("id").get<int>());
    // The star covers the variants' directories. The limit of two uses lets later requests get the
    // whole segment.
    backEnd.AddFault({{"path", episode + "/v*/seg1.ts"}, {"truncate", 20000}, {"times", 2}});
    OpenFirstEpisode();
    Platform::IMediaPlayer* player = WaitForPlayer();
    ASSERT_NE(player, nullptr);
    // The start has its own report while the rate's second fills; count from steady playback on.
    ASSERT_TRUE(run->WaitUntil([&] {
        // Equal counts mean that no stall is open, and 0 and 0 are equal too, so the time
        // condition is needed to show that playback has begun.
        return player->Info() && player->Info()->CurrentTime() >= 1.0 &&
               CountOf(Platform::MediaEventType::Stalled) == CountOf(Platform::MediaEventType::Unstalled);
    }));
    // Cleared only while the counts are equal. Cleared in the middle of a stall, the record would
    // start with an Unstalled that has no partner, and the next comparison would see 0 against 1.
    events.clear();
    ASSERT_TRUE(run->WaitUntil([&] {
        // The cut segment holds seconds 2 to 4, so 4.5 lies beyond it.
        return player->Info() && player->Info()->CurrentTime() > 4.5 &&
               CountOf(Platform::MediaEventType::Stalled) == CountOf(Platform::MediaEventType::Unstalled);
    })) << (player->Info() ? player->Info()->CurrentTime() : -1.0);
    // No stall at all is accepted as well: the data may be there before the playhead needs it.
    EXPECT_LE(CountOf(Platform::MediaEventType::Stalled), 1);
    EXPECT_LE(CountOf(Platform::MediaEventType::Unstalled), 1);
    EXPECT_EQ(CountOf(Platform::MediaEventType::Error), 0);
    ASSERT_NE(player->Control(), nullptr);
    EXPECT_TRUE(player->Control()->IsPlaying());
    // The same pointer means that the screen was neither closed nor replaced.
    EXPECT_EQ(Screens().FindScreen<Media::VideoScreen>(), screen);
}

TEST_F(VideoControlsTest, ATrackThePlayerLacksChangesNothing)
{
    OpenFirstEpisode();
    Platform::IMediaPlayer* player = WaitForPlayer();
    ASSERT_NE(player, nullptr);
    Platform::Text& cue = *screen->GetParts().subtitlesView->GetNode().Find("Text")->GetComponent<Platform::Text>();
    // A visible cue shows that a text track is at work before the active tracks are noted for
    // comparison.
    ASSERT_TRUE(run->WaitUntil([&] { return cue.GetText() == "First cue"; }));
    const auto audio = player->ActiveAudioTrack();
    const auto text = player->ActiveTextTrack();
    ASSERT_TRUE(audio.has_value());
    ASSERT_TRUE(text.has_value());

    // The size is the first index past the end: with two tracks, 0 and 1 exist and 2 is refused.
    EXPECT_FALSE(player->SetActiveAudioTrack(player->AudioTracks().size()));
    EXPECT_FALSE(player->SetActiveTextTrack(player->TextTracks().size()));
    // The description lists Spanish subtitles; the stream carries English ones only.
    auto* subtitles = screen->GetNode().GetComponentInChildren<Media::SubtitlesLanguageValuesProvider>(true);
    ASSERT_NE(subtitles, nullptr);
    const auto& options = subtitles->GetValues();
    // Spanish has to be among the options, or the unchanged value below would say nothing about
    // the player lacking the track.
    ASSERT_TRUE(std::any_of(options.begin(), options.end(), [](const auto& option) { return option.Key == "es"; }));
    const std::string subtitleKey = subtitles->GetValue();
    subtitles->SetValue("es");
    auto* audioTracks = screen->GetNode().GetComponentInChildren<Media::AudioTracksLanguageValuesProvider>(true);
    ASSERT_NE(audioTracks, nullptr);
    audioTracks->SetValue("fr");
    // Gives a reaction that comes a few frames late the time to show before the values are
    // compared.
    run->loop.RunFrames(3);

    EXPECT_EQ(subtitles->GetValue(), subtitleKey);
    EXPECT_EQ(player->ActiveAudioTrack(), audio);
    EXPECT_EQ(player->ActiveTextTrack(), text);
    ASSERT_NE(player->Control(), nullptr);
    EXPECT_TRUE(player->Control()->IsPlaying());
}

} // namespace
} // namespace Orvane::E2e
