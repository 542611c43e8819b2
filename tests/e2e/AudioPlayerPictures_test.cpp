/*
 * Walks one audio episode through four states of the player and takes a picture of each: half
 * loaded, paused at 42 s, settings menu open and speed drawer open. The back end is prepared
 * first, because the pass, the saved position and the stalled download must be in place before the
 * screen asks for them. Each picture follows a wait on visible state, and each step starts from
 * the state the one before it left behind.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/media/MpvCore.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/media/audio/AudioPlaybackSpeedBottomDrawerScreen.h"
#include "src/media/audio/AudioPlaybackSlider.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/media/audio/AudioPlayerScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/overlay/OverlayMenu.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The audio player as a listener sees it, on a small phone, with libmpv on its null output. The
// player's clock is real time, so it is paused at a fixed position before every picture.
class AudioPlayerPicturesTest : public PictureE2eTest {
protected:
    void SetUp() override
    {
        // Chosen before the app starts, so the setting is already in force when the player first
        // makes a sound.
        Platform::MpvCore::SetAudioOutput("null");
        StartSmallPhone();
    }

    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    Media::AudioPlayer& Player() { return run->Managers()->Resolve<Media::AudioPlayer>(); }
};

TEST_F(AudioPlayerPicturesTest, LoadingThenPlayingWithThePassBadgeTheSettingsMenuAndTheSpeedDrawer)
{
    // Title 27's fourth episode, opened by its daily pass for a while, saved at 42 s.
    const std::string token = *run->Auth().Token();
    // The index counts from zero, so 3 is the fourth episode. The metadata field is requested
    // because the file size below is worked out from its audio durations.
    const json episode = backEnd.GetJson("/api/v2/toons/toons/27?include=episodes&fields[episodes]=metadata",
                                         token)["data"]["episodes"][3];
    const int episodeId = episode.at("id").get<int>();
    const std::string episodePath = "/api/v1/toons/27/episodes/" + std::to_string(episodeId);
    backEnd.PostJson(episodePath + "/unlock/daily_pass", token);
    backEnd.PostJson("/api/v2/toons/27/episodes/" + std::to_string(episodeId) + "/progress?current_position=42", token);
    // The file stops at its half until released: 8 kHz mono 16-bit samples after a 44-byte header.
    const int seconds = episode.at("metadata").at("audioDurations").at(0).at("max_position").get<int>();
    // 8000 samples of 2 bytes make 16000 bytes a second, so a 60 s episode is 960044 bytes long
    // and stalls after 480022.
    const int fileBytes = 44 + seconds * 16000;
    backEnd.AddFault({{"path", "/content/audio/*"}, {"hold_after", fileBytes / 2}, {"times", 1}});

    Protocol::ToonResourceExtensions::OpenScreenByContentType(27, episodeId, Protocol::ToonTypeSingle::Audio, Screens(),
                                                              run->Managers()->Resolve<Reader::ReadPageScreenManager>(),
                                                              false);
    Media::AudioPlayerScreen* screen = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] {
        screen = Screens().FindScreen<Media::AudioPlayerScreen>();
        return screen != nullptr && screen->Toon() != nullptr;
    }));
    const Media::AudioPlayerScreen::Parts& parts = screen->GetParts();
    ASSERT_TRUE(run->WaitUntil([&] {
        // The exact comparison with 0.5f works because both terms of the file size are even, so
        // halving it loses no byte. The download stays held there, so the value cannot move on
        // between polls.
        return parts.loadingIndicatorMask->FillAmount() == 0.5f && parts.passBadge->ActiveSelf() &&
               EveryShownPictureLoaded();
    }));
    // Half a file gives no clip yet, which is also why the slider must refuse input.
    EXPECT_EQ(Player().Clip(), nullptr);
    EXPECT_FALSE(parts.playbackSlider->Slider()->Interactable());
    Picture("audio_player_loading");

    backEnd.ReleaseHeld();
    ASSERT_TRUE(run->WaitUntil([&] { return Player().Clip() != nullptr && Player().IsPlaying(); }));
    // The button toggles, and the wait above has just seen the player playing, so this click
    // pauses. Pausing before the seek keeps the position from running on past 0:42 while pictures
    // load.
    parts.playPauseButton->onClick.Invoke();
    Player().SetPlaybackPosition(42);
    ASSERT_TRUE(run->WaitUntil([&] {
        return parts.elapsedTimeText->GetText() == "0:42" && parts.passBadge->ActiveSelf() && EveryShownPictureLoaded();
    }));
    Picture("audio_player_playing");

    parts.settingsButton->onClick.Invoke();
    ASSERT_TRUE(run->WaitUntil([&] { return parts.overlayMenu->GetNode().ActiveInHierarchy(); }));
    Picture("audio_player_settings");
    parts.overlayMenu->Hide(true);
    // The menu has to be gone before the next step, or it would still be in the drawer's picture.
    ASSERT_TRUE(run->WaitUntil([&] { return !parts.overlayMenu->GetNode().ActiveInHierarchy(); }));

    // Found by its node path below the screen, so renaming or moving a node on that path ends the
    // test at the assertion.
    Platform::Node* speed = screen->GetNode().Find("Body/Content/Player/BottomRow/SpeedButton");
    ASSERT_NE(speed, nullptr);
    speed->GetComponentInChildren<Platform::Button>(true)->onClick.Invoke();
    ASSERT_TRUE(
        run->WaitUntil([&] { return Screens().FindScreen<Media::AudioPlaybackSpeedBottomDrawerScreen>() != nullptr; }));
    Picture("audio_player_speed");
}

} // namespace
} // namespace Orvane::E2e
