/*
 * Drives the audio player screen against a test back end and checks what the listener sees, what
 * the player does and what is sent or logged. A typical test saves positions or adds faults, opens
 * an episode, waits until that episode plays, then invokes the screen's buttons directly.
 * Requests, analytics events and log lines recorded along the way serve as evidence. Playback runs
 * in real time, so positions are compared with a tolerance and slow results are awaited. Faults
 * must be added before the action that triggers the request they are meant for.
 */
#include "tests/e2e/MediaE2eTest_testsupport.h"

#include "platform/media/MpvCore.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/commerce/AutoUnlockToggle.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/community/IBotPanelView.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/media/audio/AudioPlaybackSlider.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/media/audio/AudioPlayerScreen.h"
#include "src/media/audio/AudioPlayerScreenLanguageValuesProvider.h"
#include "src/commerce/UnlockStripPopup.h"
#include "src/backend/resources/CoverType.h"
#include "src/backend/resources/MediaResourceExtensions.h"
#include "src/screens/UniversalPopup.h"
#include "src/ui/LoadableImage.h"
#include "src/screens/overlay/OverlayMenu.h"
#include "src/series/episodes/AllEpisodesBottomDrawerScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/network/FailedRequestPopup.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// An audio title's episode through main's tables, with libmpv on its null output.
class AudioPlayerTest : public MediaE2eTest {
protected:
    // The same title id is written out in EpisodePath, Open and several fault paths, so a change
    // here has to be made there too.
    AudioPlayerTest() : MediaE2eTest(27) { }

    Media::AudioPlayer& Player() { return run->Managers()->Resolve<Media::AudioPlayer>(); }
    // The index counts from zero, and at() throws for an episode the title does not have instead
    // of handing back a wrong id.
    int EpisodeId(std::size_t index) const { return episodes.at(index).at("id").get<int>(); }
    // The tail brings its own slash and may carry a query: id 5 with "/audio" gives
    // "/api/v2/toons/27/episodes/5/audio".
    std::string EpisodePath(int episodeId, const std::string& tail) const
    {
        return "/api/v2/toons/27/episodes/" + std::to_string(episodeId) + tail;
    }
    void Open(int episodeId)
    {
        Protocol::ToonResourceExtensions::OpenScreenByContentType(
            27, episodeId, Protocol::ToonTypeSingle::Audio, Screens(),
            run->Managers()->Resolve<Reader::ReadPageScreenManager>(), false);
    }
    // The open player once it plays a clip of its own.
    Media::AudioPlayerScreen* WaitForPlaying(int episodeId)
    {
        Media::AudioPlayerScreen* screen = nullptr;
        // The screen is looked up again on each poll because it may not exist yet or may be
        // replaced. Comparing the episode id keeps a screen that still plays the previous episode
        // from counting. If the wait gives up, the result is null even when a screen was found, so
        // callers assert on it.
        const bool playing = run->WaitUntil([&] {
            screen = Screens().FindScreen<Media::AudioPlayerScreen>();
            return screen != nullptr && screen->EpisodeId() == episodeId && Player().HasClip() &&
                   Player().Clip() != nullptr && Player().IsPlaying();
        });
        return playing ? screen : nullptr;
    }
    // Positions that a test saves itself go to this same path. Tests that count reports after
    // saving therefore clear the requests first or compare with a count taken earlier.
    json ProgressPosts(int episodeId) const { return backEnd.RequestsTo("POST", EpisodePath(episodeId, "/progress")); }
    int ScreenOpens() const
    {
        int opens = 0;
        // Reads the flushed file, so events recorded up to this call are counted. The page name is
        // searched for in the dumped parameters, whichever parameter holds it.
        for (const json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == "screen_open" && event["params"].dump().find("audio_listen_page") != std::string::npos)
                ++opens;
        return opens;
    }
    int AudioFileRequests() const
    {
        int count = 0;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: "/content/audio/a" counts, "/x/content/audio/a" does not.
        for (const json& request : backEnd.Requests())
            if (request["path"].get<std::string>().rfind("/content/audio/", 0) == 0)
                ++count;
        return count;
    }
    bool HasEvent(const std::string& name) const
    {
        for (const std::string& event : AnalyticsEvents())
            if (event == name)
                return true;
        return false;
    }
};

TEST_F(AudioPlayerTest, SavedEpisodePlaysFromItsPositionSeeksReportsOnCloseAndNextStartsFromItsOwnRecord)
{
    const int second = EpisodeId(1);
    const int third = EpisodeId(2);
    // The two saved positions differ, so an episode that started from the other one's record would
    // miss its expected position by 12 s.
    backEnd.PostJson(EpisodePath(second, "/progress?current_position=42"), token);
    backEnd.PostJson(EpisodePath(third, "/progress?current_position=30"), token);
    // Drops the two posts above from the record. Without this the comparison of uploads with
    // analytics events at the end would count posts the player never made.
    backEnd.ClearRequests();

    Open(second);
    Media::AudioPlayerScreen* screen = WaitForPlaying(second);
    ASSERT_NE(screen, nullptr);
    const json titleRequests = backEnd.RequestsTo("GET", "/api/v2/toons/toons/27");
    // One request has to bring media, episodes and metadata together, so a second title request
    // would fail here even if the screen looked right.
    ASSERT_EQ(titleRequests.size(), 1u);
    const std::string query = titleRequests[0]["query"].dump();
    EXPECT_NE(query.find("media,episodes"), std::string::npos) << query;
    EXPECT_NE(query.find("metadata"), std::string::npos) << query;
    EXPECT_EQ(backEnd.RequestsTo("GET", EpisodePath(second, "/audio")).size(), 1u);
    // The second of tolerance covers what the clip plays between its start and this check.
    EXPECT_NEAR(Player().PlaybackPosition(), 42.0f, 1.0f);
    ASSERT_TRUE(run->WaitUntil([&] { return screen->GetParts().elapsedTimeText->GetText() == "0:42"; }));

    // The same ids again send nothing.
    screen->SetEpisode(27, second);
    // Gives a wrongly started reload two frames to send its request before the count is checked
    // again.
    run->loop.RunFrames(2);
    EXPECT_EQ(backEnd.RequestsTo("GET", EpisodePath(second, "/audio")).size(), 1u);

    // From where the clip has got to: it plays on in real time while the frames above run.
    const float reached = Player().PlaybackPosition();
    screen->GetParts().rewindForwardButton->onClick.Invoke();
    EXPECT_NEAR(Player().PlaybackPosition(), reached + 15.0f, 1.0f);
    screen->GetParts().rewindBackButton->onClick.Invoke();
    EXPECT_NEAR(Player().PlaybackPosition(), reached, 1.0f);

    // Next: the third episode from its own record, after one report of the second.
    ASSERT_TRUE(run->WaitUntil([&] { return screen->GetParts().nextTrackButton->Interactable(); }));
    screen->GetParts().nextTrackButton->onClick.Invoke();
    screen = WaitForPlaying(third);
    ASSERT_NE(screen, nullptr);
    EXPECT_NEAR(Player().PlaybackPosition(), 30.0f, 1.0f);
    // The report of the episode being left is sent apart from the loading of the next one and may
    // arrive after that one already plays.
    ASSERT_TRUE(run->WaitUntil([&] { return !ProgressPosts(second).empty(); }));
    EXPECT_NE(ProgressPosts(second).back()["query"].dump().find("current_position"), std::string::npos);

    // Counted before closing, so the wait below asks for exactly one more report caused by the
    // close.
    const std::size_t before = ProgressPosts(third).size();
    screen->CloseScreen(false);
    ASSERT_TRUE(run->WaitUntil([&] { return ProgressPosts(third).size() == before + 1; }));

    // Its own "screen_open" per episode shown, and an event beside every upload.
    int opens = 0;
    std::size_t updates = 0;
    for (const json& event : EventLines(run->FlushedAnalyticsFile())) {
        if (event["name"] == "screen_open" && event["params"].dump().find("audio_listen_page") != std::string::npos)
            ++opens;
        if (event["name"] == "progress_update_mobile")
            ++updates;
    }
    // One for the second episode and one for the third. The repeated SetEpisode call with the same
    // ids must not add another.
    EXPECT_EQ(opens, 2);
    // Both sides are totals over the two episodes, so the check holds however many reports were
    // sent during playback.
    EXPECT_EQ(updates, ProgressPosts(second).size() + ProgressPosts(third).size());
}

TEST_F(AudioPlayerTest, AFailedUploadIsLoggedWithItsReasonAndOpensNoPopup)
{
    const int first = EpisodeId(0);
    Open(first);
    Media::AudioPlayerScreen* screen = WaitForPlaying(first);
    ASSERT_NE(screen, nullptr);
    // Added only once the episode plays, so loading is untouched and the report sent on closing
    // meets the error. Without a "times" limit the rule also covers any repeated attempt.
    backEnd.AddFault({{"path", EpisodePath(first, "/progress")}, {"method", "POST"}, {"status", 500}});
    screen->CloseScreen(false);
    ASSERT_TRUE(run->WaitUntil([&] { return !log.EntriesWith("Unable to send the listening progress").empty(); }));
    const std::string line = log.EntriesWith("Unable to send the listening progress").front();
    // The line must name both the screen the report came from and the status the server gave.
    EXPECT_NE(line.find("AudioPlayerScreen"), std::string::npos) << line;
    EXPECT_NE(line.find("500"), std::string::npos) << line;
    // Leaves two frames for a popup to appear, since checking straight after the log line could
    // miss a late one.
    run->loop.RunFrames(2);
    EXPECT_EQ(Screens().FindScreen<FailedRequestPopup>(), nullptr);
}

TEST_F(AudioPlayerTest, SettingsMenuSideButtonsBotsAndFocusFollowTheEpisode)
{
    const int second = EpisodeId(1);
    // The audio record first, the title after it: the episode to share is known only then.
    backEnd.AddFault({{"path", "/api/v2/toons/toons/27"}, {"method", "GET"}, {"hold", true}, {"times", 1}});
    Open(second);
    // Audio() is set while the title request is still held, which proves the order this test
    // depends on.
    ASSERT_TRUE(run->WaitUntil([&] {
        auto* opened = Screens().FindScreen<Media::AudioPlayerScreen>();
        return opened != nullptr && opened->Audio() != nullptr;
    }));
    // Removing the rule lets the held title request finish. Until then Toon() stays null and the
    // share button has no episode to work with.
    backEnd.ClearFaults();
    Media::AudioPlayerScreen* screen = WaitForPlaying(second);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return screen->Toon() != nullptr; }));
    const Media::AudioPlayerScreen::Parts& parts = screen->GetParts();
    ASSERT_NE(parts.likesToggle, nullptr);
    ASSERT_NE(parts.favoritesToggle, nullptr);
    ASSERT_NE(parts.shareButtonButton, nullptr);
    EXPECT_TRUE(parts.shareButtonButton->Interactable());
    EXPECT_TRUE(parts.coverSideButtonsPanel->ActiveSelf());

    // A bot opened from the strip pauses; so does losing focus, and regaining it does not resume.
    ASSERT_NE(parts.botPanelView, nullptr);
    parts.botPanelView->OnBotOpened.Invoke();
    // No frame runs between the event and this check, so the pause has to happen inside the
    // handler itself.
    EXPECT_FALSE(Player().IsPlaying());
    parts.playPauseButton->onClick.Invoke();
    EXPECT_TRUE(Player().IsPlaying());
    auto& focus = run->Managers()->Resolve<ApplicationFocusDispatcher>();
    focus.OnApplicationFocus(false);
    EXPECT_FALSE(Player().IsPlaying());
    focus.OnApplicationFocus(true);
    // A resume on regained focus could come a frame late, so two frames pass before the player is
    // checked again.
    run->loop.RunFrames(2);
    EXPECT_FALSE(Player().IsPlaying());

    // The settings button opens the menu with the title's auto-unlock switch.
    parts.settingsButton->onClick.Invoke();
    ASSERT_TRUE(run->WaitUntil([&] { return parts.overlayMenu->GetNode().ActiveInHierarchy(); }));
    Platform::Toggle* autoUnlock = parts.autoUnlockToggle->GetToggle();
    EXPECT_TRUE(autoUnlock->IsInteractable());
    EXPECT_FALSE(autoUnlock->IsOn());
    autoUnlock->SetIsOn(true);
    // The switch must reach the service under the title's id and not just change its own look.
    EXPECT_TRUE(run->Managers()->Resolve<Commerce::IAutoUnlockService>().IsAutoUnlockEnabled(27));

    // A language picked and then cancelled leaves the app's language selected.
    auto& localization = run->Managers()->Resolve<Localization::ILocalizationManager>();
    const std::string appLanguage = localization.CurrentLanguageCode();
    Media::AudioPlayerScreenLanguageValuesProvider& languages = *parts.languageValuesProvider;
    EXPECT_EQ(languages.GetValue(), appLanguage);
    // Any language other than the app's will do. The loop keeps the last one that differs, and the
    // assertion after it fails when only one language is offered.
    std::string other;
    for (const Reader::ReadPageSettingOption& option : languages.GetValues())
        if (option.Key != appLanguage)
            other = option.Key;
    ASSERT_FALSE(other.empty());
    languages.SetValue(other);
    UniversalPopup* warning = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] {
        // The cast gives null while another kind of screen is on top, and the header key tells
        // this warning from other popups of the same class.
        warning = dynamic_cast<UniversalPopup*>(Screens().GetTopScreen());
        return warning != nullptr && warning->HeaderKey() == "please_note_popup";
    }));
    ASSERT_TRUE(run->WaitUntil([&] { return !parts.overlayMenu->GetNode().ActiveInHierarchy(); }));
    // Button 0 cancels. Both the provider's value and the app's language are checked afterwards,
    // because a picked value could linger in one of them only.
    warning->PressButton(0);
    EXPECT_EQ(languages.GetValue(), appLanguage);
    EXPECT_EQ(localization.CurrentLanguageCode(), appLanguage);
}

TEST_F(AudioPlayerTest, APlayedOutEpisodeBeforeALockedOneUnlocksItWithCoinsWhenAutoUnlockIsOn)
{
    const int third = EpisodeId(2);
    const int fourth = EpisodeId(3);
    Open(third);
    Media::AudioPlayerScreen* screen = WaitForPlaying(third);
    ASSERT_NE(screen, nullptr);
    screen->GetParts().autoUnlockToggle->GetToggle()->SetIsOn(true);
    // Read now because the player moves on to another clip once this one ends.
    const float length = static_cast<float>(Player().Clip()->Length());
    // Leaves the last half percent to play, about 0.6 s of a 120 s clip, so the end is reached by
    // real playback and not by the seek.
    Player().SetNormalizedPlaybackPosition(0.995f);

    // The same screen moves on and plays the unlocked episode from its start.
    ASSERT_EQ(WaitForPlaying(fourth), screen);
    EXPECT_LT(Player().PlaybackPosition(), 5.0f);
    ASSERT_FALSE(ProgressPosts(third).empty());
    const std::string query = ProgressPosts(third).back()["query"].dump();
    // The report carries whole seconds, so the length is cut the same way: 120.7 is looked for as
    // 120.
    EXPECT_NE(query.find(std::to_string(static_cast<int>(length))), std::string::npos) << query << " " << length;
    ASSERT_TRUE(run->WaitUntil([&] { return HasEvent("auto_unlock_episode"); }));
    // With auto-unlock on, the coins are spent without asking, so the unlock popup must not be
    // there.
    EXPECT_EQ(Screens().FindScreen<Commerce::IUnlockStripPopup>(), nullptr);
}

TEST_F(AudioPlayerTest, TheEpisodesDrawerOpensOverThePlayerAndItsPickSwitchesThisScreen)
{
    const int first = EpisodeId(0);
    const int second = EpisodeId(1);
    Open(first);
    Media::AudioPlayerScreen* screen = WaitForPlaying(first);
    ASSERT_NE(screen, nullptr);
    // Sets the baseline of one opening, so the two expected after the drawer closes can be put
    // down to the return.
    ASSERT_TRUE(run->WaitUntil([&] { return ScreenOpens() == 1; }));
    Platform::Button* episodes = screen->GetParts().episodesButton;

    // Back from the drawer, the player reports itself open again.
    episodes->onClick.Invoke();
    // Checked before any frame runs: the button goes off within the click and comes back on once
    // the drawer is up.
    EXPECT_FALSE(episodes->Interactable());
    Series::AllEpisodesAudioBottomDrawerScreen* drawer = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] {
        drawer = Screens().FindScreen<Series::AllEpisodesAudioBottomDrawerScreen>();
        return drawer != nullptr;
    }));
    EXPECT_TRUE(episodes->Interactable());
    // The drawer works on the title object the player already holds, not on a second copy fetched
    // for it.
    EXPECT_EQ(drawer->ToonResource(), screen->Toon());
    drawer->CloseScreen(false);
    ASSERT_TRUE(run->WaitUntil([&] { return ScreenOpens() == 2; }));

    episodes->onClick.Invoke();
    ASSERT_TRUE(
        run->WaitUntil([&] { return Screens().FindScreen<Series::AllEpisodesAudioBottomDrawerScreen>() != nullptr; }));
    // The switch is made through the same call that opened the player, with the drawer still on
    // top. The player underneath must take the new episode and the drawer must go away by itself.
    Open(second);
    ASSERT_EQ(WaitForPlaying(second), screen);
    ASSERT_TRUE(
        run->WaitUntil([&] { return Screens().FindScreen<Series::AllEpisodesAudioBottomDrawerScreen>() == nullptr; }));
}

TEST_F(AudioPlayerTest, AMissingFileLeavesTheSliderOffAndAFailedTitleShowsThePopupOverAClearedView)
{
    const int first = EpisodeId(0);
    // Fails once only, so the retry further down gets the real title. The audio rule has no limit
    // and keeps failing.
    backEnd.AddFault({{"path", "/api/v2/toons/toons/27"}, {"method", "GET"}, {"status", 500}, {"times", 1}});
    backEnd.AddFault({{"path", "/content/audio/*"}, {"status", 404}});
    Open(first);
    FailedRequestPopup* popup = nullptr;
    // Waits for both failures to have been provoked. With the popup alone, the missing file might
    // not have been asked for yet.
    ASSERT_TRUE(run->WaitUntil([&] {
        popup = Screens().FindScreen<FailedRequestPopup>();
        return popup != nullptr && AudioFileRequests() > 0;
    }));
    // 500 belongs to the title request. A 404 here would mean that the missing file had opened the
    // popup.
    EXPECT_EQ(popup->StatusCode(), 500);
    auto* screen = Screens().FindScreen<Media::AudioPlayerScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetParts().headerText->GetText(), "");
    EXPECT_EQ(screen->Toon(), nullptr);

    // The retry brings the title; the file stays missing, with no popup of its own.
    popup->PressButton(0);
    ASSERT_TRUE(run->WaitUntil([&] {
        return !screen->GetParts().headerText->GetText().empty() &&
               Screens().FindScreen<FailedRequestPopup>() == nullptr;
    }));
    // Allows a few frames for a late popup about the file, so that its absence means something.
    run->loop.RunFrames(5);
    EXPECT_EQ(Screens().FindScreen<FailedRequestPopup>(), nullptr);
    EXPECT_FALSE(screen->GetParts().playbackSlider->Slider()->Interactable());
    // Either sign of having no clip is enough: HasClip() false, or a null clip.
    EXPECT_FALSE(Player().HasClip() && Player().Clip() != nullptr);
}

TEST_F(AudioPlayerTest, AnEpisodeWithAnEmptyAudioListLeavesTheSliderAtZeroAndLoadsNothing)
{
    const int first = EpisodeId(0);
    const int second = EpisodeId(1);
    Open(first);
    Media::AudioPlayerScreen* screen = WaitForPlaying(first);
    ASSERT_NE(screen, nullptr);
    // Moves the slider away from zero first. Otherwise the zero expected after the switch could
    // simply be a value that never changed.
    Player().SetNormalizedPlaybackPosition(0.5f);
    ASSERT_TRUE(run->WaitUntil([&] { return screen->GetParts().nextTrackButton->Interactable(); }));
    // The request succeeds but its list is empty, a different case from a failed request, so no
    // error handling should start.
    backEnd.AddFault({{"path", EpisodePath(second, "/audio")}, {"method", "GET"}, {"body", {{"data", json::array()}}}});
    const int filesBefore = AudioFileRequests();
    screen->GetParts().nextTrackButton->onClick.Invoke();

    Media::AudioPlayerScreen* next = nullptr;
    // Waits for the title as well as the audio request, so the checks below look at a screen that
    // has what it will get.
    ASSERT_TRUE(run->WaitUntil([&] {
        next = Screens().FindScreen<Media::AudioPlayerScreen>();
        return next != nullptr && next->EpisodeId() == second && next->Toon() != nullptr &&
               !backEnd.RequestsTo("GET", EpisodePath(second, "/audio")).empty();
    }));
    // The wait above sees the audio request, not its answer being handled, so a few frames are
    // left for that.
    run->loop.RunFrames(5);
    const Media::AudioPlayerScreen::Parts& parts = next->GetParts();
    EXPECT_EQ(next->Audio(), nullptr);
    EXPECT_EQ(parts.playbackSlider->Slider()->Value(), 0.0f);
    EXPECT_FALSE(parts.playbackSlider->Slider()->Interactable());
    EXPECT_EQ(parts.loadingIndicatorMask->FillAmount(), 0.0f);
    EXPECT_EQ(parts.elapsedTimeText->GetText(), "");
    EXPECT_FALSE(Player().HasClip() && Player().Clip() != nullptr);
    // Compared with the count taken before the switch, because the first episode's own file is in
    // the record too.
    EXPECT_EQ(AudioFileRequests(), filesBefore);

    // Play only turns into a wish for a clip that never comes; no popup, nothing loads.
    parts.playPauseButton->onClick.Invoke();
    run->loop.RunFrames(2);
    EXPECT_EQ(AudioFileRequests(), filesBefore);
    EXPECT_EQ(Screens().FindScreen<FailedRequestPopup>(), nullptr);
}

TEST_F(AudioPlayerTest, WhileTheFileLoadsTapsAndASliderReleaseAreWishesThenPreviousRestartsOrMovesBack)
{
    const int first = EpisodeId(0);
    const int second = EpisodeId(1);
    backEnd.PostJson(EpisodePath(second, "/progress?current_position=42"), token);
    // Holds the first audio file only, which gives the test a stretch in which the episode is
    // known but its clip is not.
    backEnd.AddFault({{"path", "/content/audio/*"}, {"hold", true}, {"times", 1}});
    Open(second);
    Media::AudioPlayerScreen* screen = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] {
        screen = Screens().FindScreen<Media::AudioPlayerScreen>();
        return screen != nullptr && screen->Audio() != nullptr;
    }));
    const Media::AudioPlayerScreen::Parts& parts = screen->GetParts();
    EXPECT_FALSE(parts.playbackSlider->Slider()->Interactable());

    // One tap while loading: it arrives paused, where the slider was let go rather than at 42 s.
    parts.playPauseButton->onClick.Invoke();
    // The icon follows the wish at once, although there is no clip to pause yet.
    EXPECT_TRUE(parts.playIcon->ActiveSelf());
    EXPECT_FALSE(parts.pauseIcon->ActiveSelf());
    // Invoked on the event itself because the slider takes no input while loading. The value is a
    // share of the length, so 0.25 of a 120 s clip means 30 s.
    parts.playbackSlider->OnSliderReleased().Invoke(0.25f);
    // Cleared, the rule lets the held download go on, or the one not sent yet pass.
    backEnd.ClearFaults();
    ASSERT_TRUE(
        run->WaitUntil([&] { return Player().Clip() != nullptr && parts.playbackSlider->Slider()->Interactable(); }));
    const float length = static_cast<float>(Player().Clip()->Length());
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_NEAR(Player().PlaybackPosition(), 0.25f * length, 1.0f);
    EXPECT_TRUE(parts.playIcon->ActiveSelf());

    // Past 15 s previous restarts the episode; within them it moves to the episode before.
    ASSERT_TRUE(run->WaitUntil([&] { return parts.previousTrackButton->Interactable(); }));
    // The restart needs a position past 15 s, and the clip stands paused at a quarter of its
    // length. The episode therefore has to be longer than 60 s for this step to hold.
    parts.previousTrackButton->onClick.Invoke();
    EXPECT_LT(Player().PlaybackPosition(), 1.0f);
    EXPECT_EQ(screen->EpisodeId(), second);
    // The clip is still paused, so it stays at 10 s, inside the 15 s in which the next click goes
    // back an episode.
    Player().SetPlaybackPosition(10);
    // Two taps while the first episode loads: it plays.
    backEnd.AddFault({{"path", "/content/audio/*"}, {"hold", true}, {"times", 1}});
    parts.previousTrackButton->onClick.Invoke();
    Media::AudioPlayerScreen* previous = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] {
        previous = Screens().FindScreen<Media::AudioPlayerScreen>();
        return previous != nullptr && previous->EpisodeId() == first && previous->Audio() != nullptr;
    }));
    // The first tap turns the wish to play into a pause and the second turns it back, so the clip
    // must start by itself when it arrives.
    previous->GetParts().playPauseButton->onClick.Invoke();
    previous->GetParts().playPauseButton->onClick.Invoke();
    EXPECT_TRUE(previous->GetParts().pauseIcon->ActiveSelf());
    backEnd.ClearFaults();
    ASSERT_EQ(WaitForPlaying(first), previous);

    // On the first episode at 10 s there is nothing before it.
    Player().SetPlaybackPosition(10);
    // The clip is playing here, so the position has to be seen well below 15 s. Beyond that the
    // button would be on for a restart.
    ASSERT_TRUE(run->WaitUntil([&] { return Player().PlaybackPosition() < 14.0f; }));
    run->loop.RunFrames(2);
    EXPECT_FALSE(previous->GetParts().previousTrackButton->Interactable());
}

TEST_F(AudioPlayerTest, ALockedNextWithAutoUnlockOffOpensItsUnlockPopupOnceAFailedAccessLookupIsRetried)
{
    const int third = EpisodeId(2);
    Open(third);
    Media::AudioPlayerScreen* screen = WaitForPlaying(third);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return screen->GetParts().nextTrackButton->Interactable(); }));
    // Only the first access lookup fails, so the retry gets a real answer and leads on to the
    // unlock popup.
    backEnd.AddFault({{"path", "/api/v1/toons/27/access"}, {"method", "GET"}, {"status", 500}, {"times", 1}});
    screen->GetParts().nextTrackButton->onClick.Invoke();
    // Playback stops within the click, before it is known whether the next episode can be opened.
    EXPECT_FALSE(Player().IsPlaying());

    FailedRequestPopup* failed = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] {
        // Goes through the open screens to pick the popup by its code. Although the server answers
        // 500, the popup for this lookup carries -1.
        for (BaseScreen* shown : Screens().Screens())
            if (auto* popup = dynamic_cast<FailedRequestPopup*>(shown); popup != nullptr && popup->StatusCode() == -1)
                failed = popup;
        return failed != nullptr;
    }));
    failed->PressButton(0);
    Commerce::UnlockStripPopup* unlock = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] {
        unlock = Screens().FindScreen<Commerce::UnlockStripPopup>();
        return unlock != nullptr;
    }));
    // The episode has no wide cover of its own: the title's is shown.
    const std::string titleCover =
        Protocol::MediaResourceExtensions::GetCoverUrl(screen->Toon()->media, Protocol::CoverType::Horizontal, true)
            .value_or("");
    EXPECT_FALSE(titleCover.empty());
    ASSERT_TRUE(run->WaitUntil([&] { return unlock->GetView().cover->Url() == titleCover; }));
    // The player stays on the episode it had, because the locked one has not been unlocked yet.
    EXPECT_EQ(screen->EpisodeId(), third);
}

TEST_F(AudioPlayerTest, ADroppedFileIsRetriedAndAFileCutInHalfPlaysItsHalfThenTheNextEpisode)
{
    const int first = EpisodeId(0);
    const int second = EpisodeId(1);
    const json title =
        backEnd.GetJson("/api/v2/toons/toons/27?include=episodes&fields[episodes]=metadata", token)["data"];
    const int seconds = title.at("episodes").at(0).at("metadata").at("audioDurations").at(0).at("max_position");
    // 8 kHz mono 16-bit samples after a 44-byte header.
    const int half = 44 + seconds * 8000;
    // Each rule serves one request, in the order added: the first download is dropped, and the one
    // sent by the retry is cut short.
    backEnd.AddFault({{"path", "/content/audio/*"}, {"drop", true}, {"times", 1}});
    backEnd.AddFault({{"path", "/content/audio/*"}, {"truncate", half}, {"times", 1}});
    Open(first);
    FailedRequestPopup* popup = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] {
        popup = Screens().FindScreen<FailedRequestPopup>();
        return popup != nullptr;
    }));
    popup->PressButton(0);
    Media::AudioPlayerScreen* screen = WaitForPlaying(first);
    ASSERT_NE(screen, nullptr);
    // The length must come from the samples that arrived, not from the full duration in the
    // metadata.
    EXPECT_NEAR(Player().Clip()->Length(), seconds / 2.0, 1.0);

    // An open episode comes in a player screen of its own.
    Player().SetNormalizedPlaybackPosition(0.995f);
    ASSERT_NE(WaitForPlaying(second), nullptr);
}

TEST_F(AudioPlayerTest, TheLastEpisodePlayedOutReportsItsLengthOnceCompletedStopsAndPlaysAgainFromTheStart)
{
    // The last episode, opened by the daily pass, and listened to before.
    const int last = EpisodeId(episodes.size() - 1);
    backEnd.PostJson("/api/v1/toons/27/episodes/" + std::to_string(last) + "/unlock/daily_pass", token);
    backEnd.PostJson(EpisodePath(last, "/progress?current_position=42"), token);
    Open(last);
    Media::AudioPlayerScreen* screen = WaitForPlaying(last);
    ASSERT_NE(screen, nullptr);
    const int length = static_cast<int>(Player().Clip()->Length());
    // Includes the post this test made to save 42 s, so only a larger count shows a report from
    // the player.
    const std::size_t before = ProgressPosts(last).size();
    Player().SetNormalizedPlaybackPosition(0.995f);
    // The stop and the arrival of the report are separate events, so both are awaited together.
    ASSERT_TRUE(run->WaitUntil([&] { return Player().StoppedAtTheEnd() && ProgressPosts(last).size() > before; }));
    EXPECT_FALSE(Player().IsPlaying());
    // The reported position is the length in whole seconds, so a clip of 95.8 s reports 95.
    EXPECT_NE(ProgressPosts(last).back()["query"].dump().find("current_position=" + std::to_string(length)),
              std::string::npos);
    EXPECT_EQ(Screens().FindScreen<Media::AudioPlayerScreen>(), screen);

    screen->GetParts().playPauseButton->onClick.Invoke();
    EXPECT_TRUE(Player().IsPlaying());
    // Play after the end starts over. It must use neither the end position nor the saved 42 s.
    EXPECT_LT(Player().PlaybackPosition(), 1.0f);
    // Past 97 % again before closing: the completion date went with the first report only.
    Player().SetNormalizedPlaybackPosition(0.98f);
    // The player has been playing since the click above, so this one pauses it at 98 %.
    screen->GetParts().playPauseButton->onClick.Invoke();
    // Taken after the pause, so exactly one further report has to come from closing the screen.
    const std::size_t posts = ProgressPosts(last).size();
    screen->CloseScreen(false);
    ASSERT_TRUE(run->WaitUntil([&] { return ProgressPosts(last).size() == posts + 1; }));
    std::vector<std::string> reports;
    for (const json& event : EventLines(run->FlushedAnalyticsFile()))
        if (event["name"] == "progress_update_mobile")
            reports.push_back(event["params"].dump());
    // At least two reports are needed, or a single completion date would say nothing about its not
    // being repeated.
    ASSERT_GE(reports.size(), 2u);
    int completed = 0;
    for (const std::string& params : reports)
        completed += params.find("complete_date") != std::string::npos ? 1 : 0;
    EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace Orvane::E2e
