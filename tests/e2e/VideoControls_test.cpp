#include "tests/e2e/MediaE2eTest_testsupport.h"

#include <gtest/gtest.h>

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/media/IMediaPlayer.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/ToonResourceExtensions.h"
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
    const Platform::Rect rect = node.Transform().GetWorldRect();
    return Platform::RectTransform::WorldToScreenPoint(
        {rect.x + rect.width * fractionX, rect.y + rect.height / 2.0f, 0.0f});
}

// The show player's controls through main's tables, over libmpv on the development back end's fixture.
class VideoControlsTest : public MediaE2eTest {
protected:
    VideoControlsTest() : MediaE2eTest(ShowId) { }
};

TEST_F(VideoControlsTest, ATapOpensTheOverlayADragScrubsNextMovesOnAndTheCueShows)
{
    Platform::EventSystem events(run->loop);
    Platform::TestInputDriver input(run->loop, events);
    Protocol::ToonResourceExtensions::OpenScreenByContentType(
        ShowId, episodes.at(0).at("id").get<int>(), Protocol::ToonTypeSingle::Show, Screens(),
        run->Managers()->Resolve<Reader::ReadPageScreenManager>(), false);
    Media::VideoScreen* screen = nullptr;
    auto& blocker = run->Managers()->Resolve<UiBlocker>();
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
    ASSERT_FALSE(control.IsOverlayOpened());
    input.Tap(PointOf(*openZone));
    ASSERT_TRUE(run->WaitUntil([&] { return control.IsOverlayOpened(); }));

    const Platform::Node& slider = control.GetParts().overlaySlider->GetNode();
    const double duration = player.Info()->Duration();
    ASSERT_GT(duration, 0.0);
    input.Drag(PointOf(slider, 0.2f), PointOf(slider, 0.8f));
    ASSERT_TRUE(run->WaitUntil([&] {
        const double at = player.Info()->CurrentTime() / duration;
        return at > 0.7 && at < 0.95;
    })) << player.Info()->CurrentTime()
        << " of " << duration;

    const int second = episodes.at(1).at("id").get<int>();
    if (!control.IsOverlayOpened()) {
        input.Tap(PointOf(*openZone));
        ASSERT_TRUE(run->WaitUntil([&] { return control.IsOverlayOpened(); }));
    }
    Platform::Node* next = screen->GetNode().FindInChildren("NextEpisode");
    ASSERT_NE(next, nullptr);
    input.Tap(PointOf(*next));
    ASSERT_TRUE(run->WaitUntil([&] {
        return screen->PlaylistIndex() == 1 && screen->CurrentEpisodeId() == second &&
               run->Managers()->Resolve<Media::VideoScreenManager>().CurrentEpisodeId() == second;
    })) << screen->PlaylistIndex();
    EXPECT_TRUE(backEnd.RequestsTo("GET", "/api/v1/toons/0/access").empty()) << "the pass badge waits for the title";
}

} // namespace
} // namespace Orvane::E2e
