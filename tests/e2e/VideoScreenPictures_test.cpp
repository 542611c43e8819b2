#include "tests/e2e/E2eTest_testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/IMediaPlayer.h"
#include "platform/media/MpvCore.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/community/BotPanelView.h"
#include "src/community/BotView.h"
#include "src/media/video/controls/SubtitlesView.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/controls/VideoScreenNextContentView.h"
#include "src/media/video/screen/VideoScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UiBlocker.h"

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The show player as a viewer sees it on a small phone, libmpv on the development back end's
// fixture. mpv plays in real time, so every picture is of a paused player at a fixed frame.
class VideoScreenPicturesTest : public PictureE2eTest {
protected:
    void SetUp() override
    {
        Platform::MpvCore::SetAudioOutput("null");
        StartSmallPhone();
        token = *run->Auth().Token();
    }

    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    json Episodes(int toonId) const
    {
        return backEnd.GetJson("/api/v2/toons/" + std::to_string(toonId) + "/episodes?per_page=50", token)["data"];
    }
    void Open(int toonId, int episodeId)
    {
        Protocol::ToonResourceExtensions::OpenScreenByContentType(
            toonId, episodeId, Protocol::ToonTypeSingle::Show, Screens(),
            run->Managers()->Resolve<Reader::ReadPageScreenManager>(), false);
    }
    // The screen once its episode plays on screen and the blocker has lifted.
    Media::VideoScreen* WaitUntilPlaying()
    {
        Media::VideoScreen* screen = nullptr;
        auto& blocker = run->Managers()->Resolve<UiBlocker>();
        const bool playing = run->WaitUntil([&] {
            screen = Screens().FindScreen<Media::VideoScreen>();
            Platform::IMediaPlayer* player = screen ? screen->CurrentPlayer() : nullptr;
            return player && player->Control() && player->Control()->IsPlaying() && !blocker.IsBlockedBy(screen) &&
                   player->DisplayTexture() != nullptr;
        });
        return playing ? screen : nullptr;
    }
    static const std::string& Cue(Media::VideoScreen& screen)
    {
        return screen.GetParts().subtitlesView->GetNode().Find("Text")->GetComponent<Platform::Text>()->GetText();
    }
    // One range from the start to (as the bars draw it) the end.
    static bool WhollyBuffered(const Platform::IMediaInfo& info)
    {
        const auto ranges = info.BufferedRanges();
        return ranges.size() == 1 && ranges[0].start < 0.01 && ranges[0].end > 0.9 * info.Duration();
    }
    // Pauses at `seconds` and waits until the frame of that position is on screen with its cue,
    // and the whole episode is buffered (the bars draw the buffered ranges).
    bool PauseAt(Media::VideoScreen& screen, double seconds, const std::string& cue)
    {
        Platform::IMediaPlayer& player = *screen.CurrentPlayer();
        player.Control()->Pause();
        if (!run->WaitUntil([&] { return !player.Control()->IsPlaying(); }))
            return false;
        // A new variant comes with a new texture.
        const std::shared_ptr<Platform::Texture> texture = player.DisplayTexture();
        const std::uint64_t before = texture->ContentVersion();
        player.Control()->SeekFast(seconds);
        const Platform::IMediaInfo& info = *player.Info();
        const bool shown = run->WaitUntil([&] {
            return std::abs(info.CurrentTime() - seconds) < 0.01 &&
                   (player.DisplayTexture() != texture || texture->ContentVersion() > before) && Cue(screen) == cue &&
                   WhollyBuffered(info);
        });
        if (!shown) {
            std::string ranges;
            for (const Platform::TimeRange& range : info.BufferedRanges())
                ranges += " " + std::to_string(range.start) + "-" + std::to_string(range.end);
            ADD_FAILURE() << "at " << info.CurrentTime() << " of " << info.Duration() << ", cue '" << Cue(screen)
                          << "', buffered" << ranges;
        }
        return shown;
    }

    std::string token;
};

TEST_F(VideoScreenPicturesTest, PlayingTheOpenOverlayAndALockedEpisodeBehindTheUnlockPopup)
{
    const json episodes = Episodes(21);
    Open(21, episodes.at(0).at("id").get<int>());
    Media::VideoScreen* screen = WaitUntilPlaying();
    ASSERT_NE(screen, nullptr);
    // The subtitles arrive after the picture: the first cue shows once they are in.
    ASSERT_TRUE(run->WaitUntil([&] { return Cue(*screen) == "First cue"; }));
    ASSERT_TRUE(PauseAt(*screen, 1.0, "First cue"));
    Picture("VideoScreenPlayingPicture");

    Media::VideoPlayerControl& control = *screen->GetParts().videoPlayerControl;
    control.OpenOverlay();
    auto* strip = screen->GetNode().GetComponentInChildren<Ugmc::BotPanelView>(true);
    ASSERT_NE(strip, nullptr);
    // The story's bots, each on its card.
    const auto cards = [&] {
        std::size_t shown = 0;
        for (Ugmc::BotView* card : strip->GetNode().GetComponentsInChildren<Ugmc::BotView>())
            shown += card->Bot() != nullptr ? 1 : 0;
        return shown;
    };
    const bool stripShown = run->WaitUntil([&] {
        return control.IsOverlayOpened() && !strip->LoadedData().empty() && cards() == strip->LoadedData().size() &&
               EveryShownPictureLoaded();
    });
    ASSERT_TRUE(stripShown) << strip->LoadedData().size() << " bots, " << cards() << " cards";
    Picture("VideoScreenOverlayPicture");

    // The fourth episode is the first one locked; the screen stays open behind its popup.
    screen->CloseScreen(false);
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().FindScreen<Media::VideoScreen>() == nullptr; }));
    Open(21, episodes.at(3).at("id").get<int>());
    auto& blocker = run->Managers()->Resolve<UiBlocker>();
    ASSERT_TRUE(run->WaitUntil([&] {
        Media::VideoScreen* behind = Screens().FindScreen<Media::VideoScreen>();
        return behind && !blocker.IsBlockedBy(behind) && Screens().FindScreen<Commerce::IUnlockStripPopup>() &&
               EveryShownPictureLoaded();
    }));
    EXPECT_NE(Screens().FindScreen<Media::VideoScreen>(), nullptr);
    EXPECT_TRUE(
        backEnd.RequestsTo("GET", "/api/v2/toons/21/episodes/" + episodes.at(3).at("id").dump() + "/video").empty());
    Picture("VideoScreenLockedPicture");
    // Both closed here: torn down together, the screen would look the stack up for a drawer while
    // the popup is already gone.
    Screens().FindScreen<Media::VideoScreen>()->CloseScreen(false);
    dynamic_cast<BaseScreen*>(Screens().FindScreen<Commerce::IUnlockStripPopup>())->TryCloseScreenIfOpened();
    ASSERT_TRUE(run->WaitUntil([&] {
        return Screens().FindScreen<Media::VideoScreen>() == nullptr &&
               Screens().FindScreen<Commerce::IUnlockStripPopup>() == nullptr;
    }));
    run->Settle();
}

// Title 25 goes on with title 26: the end of its last episode shows that title's card.
TEST_F(VideoScreenPicturesTest, TheLastEpisodesEndShowsTheNextTitlesCard)
{
    const json episodes = Episodes(25);
    const json& last = episodes.back();
    const int lastId = last.at("id").get<int>();
    backEnd.AddBalances(ServerAccount().at("id").get<int>(), 100, 0);
    backEnd.PostJson("/api/v1/toons/25/episodes/" + std::to_string(lastId) + "/unlock/coins", token);

    Open(25, lastId);
    Media::VideoScreen* screen = WaitUntilPlaying();
    ASSERT_NE(screen, nullptr);
    Platform::IMediaPlayer& player = *screen->CurrentPlayer();
    // Into the last half second once it is all buffered, so the bars draw one range.
    ASSERT_TRUE(run->WaitUntil([&] { return WhollyBuffered(*player.Info()); }));
    player.Control()->SeekFast(player.Info()->Duration() - 0.5);
    Media::VideoPlayerControl& control = *screen->GetParts().videoPlayerControl;
    ASSERT_TRUE(run->WaitUntil([&] {
        return control.GetParts().nextContentView->IsContentShown() && control.IsOverlayOpened() &&
               EveryShownPictureLoaded();
    }));
    Picture("VideoScreenNextTitlePicture");
}

} // namespace
} // namespace Orvane::E2e
