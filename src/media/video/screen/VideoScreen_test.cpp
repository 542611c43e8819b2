/*
 * Drives the video screen from opening to closing with fake media players and hand-answered
 * requests, so a test decides when each step completes. A typical test opens the screen, calls
 * Init, runs a frame, answers the title, episode and video requests, loads the players and
 * advances the loop. It then checks the playlist indices, the calls recorded by the players, the
 * uploads, the logged errors and whether the screen is still on the stack. Two helpers at the top
 * hold the openings that several suites share: one on an episode that plays, the other on a locked
 * one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/media/FakeMediaPlayer.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Screen.h"
#include "platform/ui/GraphicRaycaster.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/screen/VideoScreenRig_testsupport.h"

namespace Orvane::Media {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Testing::VideoModelRig;
using Testing::VideoScreenRig;

// Opens episode `episode` of show 21 with its saved position and lets both panels load.
VideoScreen& OpenAndPlay(VideoScreenRig& rig, int episode = 102, int saved = 5)
{
    // The order matters: Init starts the opening and a frame runs before its answers are given.
    // The current player's video is answered before the one for the prepared panel, and the
    // players are loaded last.
    VideoScreen& screen = rig.Open();
    screen.Init(VideoModelRig::ToonId, episode);
    rig.model.loop().RunFrames(1);
    rig.AnswerOpening(VideoModelRig::Video(std::nullopt, nlohmann::json::object(), saved));
    // The prepared panel asks for the next episode's video.
    rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
    // Panel 0 holds the asked episode and panel 2 the prepared one, so panel 1 is left unloaded.
    rig.Load(rig.Player(0));
    rig.Load(rig.Player(2));
    return screen;
}

// Opens the screen on show 21's locked episode 102, between two open ones.
void InitOnTheLockedEpisode(VideoScreenRig& rig, VideoScreen& screen)
{
    screen.Init(VideoModelRig::ToonId, 102);
    rig.model.loop().RunFrames(1);
    // Set before the answers arrive, so that the opening already finds 102 missing from the open
    // episodes 101 and 103.
    rig.model.access.data = Testing::AccessDouble::Open({101, 103});
    rig.model.Answer("/v2/toons/toons/21", 200, VideoScreenRig::Show());
    rig.model.Answer("/v2/toons/21/episodes?", 200, VideoModelRig::EpisodesPage({101, 102, 103}));
    rig.model.loop().RunFrames(2);
}

// Follows one opening step by step: blocked and not swipeable at first, then the media opened,
// then loaded and sought, and at last faded in and reported to analytics.
TEST(VideoScreenTest, InitPlaysTheAskedEpisodeFromItsSavedPositionAndPreparesTheNextInTheNextPanel)
{
    VideoScreenRig rig;
    VideoScreen& screen = rig.Open();
    int shown = 0;
    Platform::Subscription shownSubscription = screen.OnScreenShown().Subscribe([&] { ++shown; });
    screen.Init(VideoModelRig::ToonId, 102);
    EXPECT_TRUE(rig.blocker->IsBlockedBy(&screen));
    EXPECT_FALSE(screen.CanSwipePredicate(true));
    rig.model.loop().RunFrames(1);
    rig.AnswerOpening(VideoModelRig::Video(std::nullopt, nlohmann::json::object(), 5));
    // Episode 102 is second in the playlist, hence index 1; the backup is the place before it,
    // index 0.
    EXPECT_EQ(screen.PlaylistIndex(), 1);
    EXPECT_EQ(screen.BackupPlaylistIndex(), 0);
    Platform::FakeMediaPlayer& current = rig.Player(0);
    EXPECT_THAT(current.calls, Contains("OpenMedia http://video/master.m3u8 false"));
    // Transparent until prepared, seeked and textured.
    EXPECT_EQ(current.Tint().a, 0.0f);
    EXPECT_TRUE(screen.IsPlayerPrepareInProgress());

    // The next panel of panel 0 is the last one.
    rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
    EXPECT_THAT(rig.Player(2).calls, Contains("OpenMedia http://video/master.m3u8 false"));
    EXPECT_THAT(rig.Player(1).calls, Not(Contains(HasSubstr("OpenMedia"))));

    // Blocked while the media loads.
    EXPECT_TRUE(rig.blocker->IsBlockedBy(&screen));
    // Before this load the picture is transparent and the blocker is on. Afterwards the seek to
    // the saved 5 seconds and the play call are recorded and the blocker is lifted, before any
    // further time has been advanced.
    rig.Load(current);
    EXPECT_THAT(current.calls, Contains("SeekFast 5"));
    EXPECT_THAT(current.calls, Contains("Play"));
    EXPECT_EQ(current.CurrentTime(), 5.0);
    EXPECT_FALSE(rig.blocker->IsBlockedBy(&screen));

    // Long enough for the fade to reach full opacity. The checks after it expect one shown event,
    // one open record and one start record for 102.
    rig.model.loop().Advance(350);
    EXPECT_EQ(current.Tint().a, 1.0f);
    EXPECT_FALSE(screen.IsPlayerPrepareInProgress());
    EXPECT_EQ(shown, 1);
    EXPECT_THAT(rig.analytics.opens, ElementsAre(std::pair<std::string, int>{"shows_watch", 102}));
    EXPECT_THAT(rig.analytics.started, ElementsAre(102));
    EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

// Separates the arrival of the first texture from the load, to pin down the frame in which the
// fade begins.
TEST(VideoScreenTest, APictureThatArrivesInTheUpdatePhaseStartsFadingInFromThatFrame)
{
    VideoScreenRig rig;
    VideoScreen& screen = rig.Open();
    screen.Init(VideoModelRig::ToonId, 102);
    rig.model.loop().RunFrames(1);
    rig.AnswerOpening(VideoModelRig::Video(std::nullopt, nlohmann::json::object(), 5));
    rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
    Platform::FakeMediaPlayer& current = rig.Player(0);
    // Loaded by hand, as the test must hold back the texture. The duration and the seekable range
    // are set before the load completes, and the saved 5 seconds lie inside that range.
    current.duration = 60.0;
    current.seekableRanges = {{0.0, 60.0}};
    current.CompleteLoad();
    rig.model.loop().RunFrames(2);
    EXPECT_THAT(current.calls, Contains("SeekFast 5"));
    // The seek has been made but no texture exists yet, so preparing is not over.
    EXPECT_TRUE(screen.IsPlayerPrepareInProgress());

    // Real players take their frames in the update phase, after the scene has updated.
    const Platform::Subscription pump = rig.model.loop().AddPhaseHandler(Platform::FramePhase::Update, [&] {
        if (!current.displayTexture)
            current.displayTexture = Platform::Texture2D::Create(4, 4, "frame");
    });
    // The first frame delivers the texture and ends the preparing; after the second frame the tint
    // must already be above zero.
    rig.model.loop().RunFrames(1);
    EXPECT_FALSE(screen.IsPlayerPrepareInProgress());
    rig.model.loop().RunFrames(1);
    EXPECT_GT(current.Tint().a, 0.0f);
}

// Counts uploads in three stretches: playing, paused and closing. The count is read anew before
// each stretch, so that one cannot hide an error in another.
TEST(VideoScreenTest, SavesWholeSecondsAtTheIntervalWhenTheyChangedAndOnceOnClose)
{
    struct Case {
        float interval;
        int periodicUploads;
    };
    // With an interval of 2 seconds, 4.5 seconds of playing give two uploads. With 0.5 none are
    // expected during playing, so a shorter interval does not mean more uploads here.
    for (const Case& c : {Case{2.0f, 2}, Case{0.5f, 0}}) {
        SCOPED_TRACE(c.interval);
        VideoScreenRig rig(c.interval);
        VideoScreen& screen = OpenAndPlay(rig, 102, 5);
        // Taken after the opening, so uploads made before this point do not count.
        const int before = rig.Uploads();
        // 4.5 s of playing: saves after 2 s and 4 s of frames.
        for (int i = 0; i < 45; ++i)
            rig.model.loop().Advance(100);
        EXPECT_EQ(rig.Uploads() - before, c.periodicUploads);
        rig.Player(0).Pause();
        // The pause that follows lasts 30 × 100 ms = 3 s, longer than the 2-second interval, so a
        // timer that ignored unchanged seconds would show up as an extra upload.
        const int paused = rig.Uploads();
        // Paused: the whole seconds stay, so nothing more goes.
        for (int i = 0; i < 30; ++i)
            rig.model.loop().Advance(100);
        EXPECT_EQ(rig.Uploads(), paused);
        // Closing adds exactly one upload in both cases, also in the one without periodic uploads
        // and although the player is paused.
        screen.CloseScreen();
        rig.model.loop().RunFrames(1);
        EXPECT_EQ(rig.Uploads(), paused + 1);
        EXPECT_FALSE(rig.OnStack());
    }
}

// Three ways for an opening to fail: the title request is refused, the title arrives without data,
// or the episode list is empty. All must leave the same state behind: off the stack, unblocked and
// with no operation running.
TEST(VideoScreenTest, AFailedOpeningLogsItsReasonClosesTheScreenAndLiftsTheBlocker)
{
    struct Case {
        const char* name;
        int titleStatus;
        std::string title;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"title 404", 404, "{}", "[VideoScreen] Unable to init VideoScreen! Reason:"},
        {"no data", 200, VideoScreenRig::Show(false),
         "[VideoScreen] Unable to init VideoScreen! Can't get toon by id: 21."},
        {"no episodes", 200, VideoScreenRig::Show(), "[VideoScreen] Nothing to play, playlist is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoScreenRig rig;
        VideoScreen& screen = rig.Open();
        screen.Init(VideoModelRig::ToonId, 102);
        rig.model.loop().RunFrames(1);
        rig.model.Answer("/v2/toons/toons/21", c.titleStatus, c.title);
        // The list is answered empty in all three cases, but only the last case is meant to fail
        // because of it.
        rig.model.Answer("/v2/toons/21/episodes?", 200, VideoModelRig::EpisodesPage({}));
        bool found = false;
        // Compares the beginning of the line only, because the expected text of the 404 case stops
        // at "Reason:" and whatever follows it is not checked.
        for (const std::string& error : rig.errors)
            found = found || error.rfind(c.expected, 0) == 0;
        EXPECT_TRUE(found) << ::testing::PrintToString(rig.errors);
        EXPECT_FALSE(rig.OnStack());
        EXPECT_FALSE(rig.blocker->IsBlockedBy(&screen));
        EXPECT_FALSE(screen.IsAnyOperationInProgress());
    }
}

// An error closes the screen whether it comes from the current panel 0 or from the prepared panel
// 2, which is not on view yet.
TEST(VideoScreenTest, AnErrorOfAnyPanelsPlayerClosesTheScreenWithItsMessage)
{
    struct Case {
        int panel;
        Platform::MediaErrorCode error;
        std::vector<std::string> logged;
    };
    // The code decides what is logged, not whether the screen closes: None closes it without a
    // message.
    const std::vector<Case> cases = {
        {0, Platform::MediaErrorCode::LoadFailed, {"[VideoScreen] Unable to load video! See logs."}},
        {0, Platform::MediaErrorCode::DecodeFailed, {"[VideoScreen] Unable to decode video! See logs."}},
        {2, Platform::MediaErrorCode::None, {}},
        {2, Platform::MediaErrorCode::LoadFailed, {"[VideoScreen] Unable to load video! See logs."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        VideoScreenRig rig;
        OpenAndPlay(rig);
        // Drops lines logged during the opening, as the comparison below is with the whole list.
        rig.errors.clear();
        rig.Player(c.panel).RaiseEvent({Platform::MediaEventType::Error, c.error});
        EXPECT_EQ(rig.errors, c.logged);
        EXPECT_FALSE(rig.OnStack());
    }
}

// The same episode is opened twice with a saved position of 3. The first opening ignores it
// because the cache says the episode is finished; the rewind, called with false, uses it.
TEST(VideoScreenTest, ACachedFinishedEpisodeRestartsAtZeroWithoutAnUploadButARewindWithoutAutoStartKeepsItsPlace)
{
    VideoScreenRig rig;
    rig.model.CacheProgress(102, true);
    // The server's answer says 3 but the cached finished state wins, so the seek goes to 0.
    // Nothing is uploaded for that correction.
    VideoScreen& screen = OpenAndPlay(rig, 102, 3);
    EXPECT_THAT(rig.Player(0).calls, Contains("SeekFast 0"));
    EXPECT_EQ(rig.Uploads(), 0);

    // Emptied so that the seek found below must come from the rewind and not from the opening.
    rig.Player(0).calls.clear();
    screen.RewindTo(102, false);
    rig.model.loop().RunFrames(1);
    rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt, nlohmann::json::object(), 3));
    rig.Load(rig.Player(0));
    EXPECT_THAT(rig.Player(0).calls, Contains("SeekFast 3"));
    // Gives the rewind time to settle. It ends with the overlay open and the blocker lifted.
    rig.model.loop().Advance(400);
    EXPECT_TRUE(screen.GetParts().videoPlayerControl->IsOverlayOpened());
    EXPECT_FALSE(rig.blocker->IsBlockedBy(&screen));
}

// Checks both directions of the gate once the screen is idle, and that it refuses while the
// opening still runs.
TEST(VideoScreenTest, TheSwipeGateFollowsTheBusyFlagsTheEndsOfThePlaylistAndAccess)
{
    struct Case {
        const char* name;
        int episode;
        std::vector<int> open;
        bool forward;
        bool back;
    };
    // The first episode has nothing behind it, while the last may go forward because the playlist
    // wraps to the first. In the locked cases the neighbour's access decides: with only 101 open,
    // 102 may go back but not on to 103; with only 103 open it is the reverse.
    const std::vector<Case> cases = {
        {"first", 101, {101, 102, 103}, true, false},    {"middle", 102, {101, 102, 103}, true, true},
        {"last", 103, {101, 102, 103}, true, true},      {"locked between locked", 102, {101}, false, true},
        {"locked before open", 102, {103}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoScreenRig rig;
        VideoScreen& screen = rig.Open();
        screen.Init(VideoModelRig::ToonId, c.episode);
        rig.model.loop().RunFrames(1);
        EXPECT_FALSE(screen.CanSwipePredicate(true));
        rig.AnswerOpening(VideoModelRig::Video(std::nullopt), {101, 102, 103}, c.open);
        rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
        rig.Load(rig.Player(0));
        rig.model.loop().Advance(400);
        // Has to hold before the gate is asked, or a refusal could come from a busy flag instead
        // of the playlist or the access.
        ASSERT_FALSE(screen.IsAnyOperationInProgress());
        EXPECT_EQ(screen.CanSwipePredicate(true), c.forward);
        EXPECT_EQ(screen.CanSwipePredicate(false), c.back);
    }
}

// The automatic move to the next episode differs from a swipe: panel and player stay the same, and
// the new media is opened in place.
TEST(VideoScreenTest, TheEndOfAnEpisodeContinuesInTheSamePanelAfterSavingTheOneLeft)
{
    VideoScreenRig rig;
    VideoScreen& screen = OpenAndPlay(rig, 102, 5);
    rig.model.loop().Advance(2000);
    // Read after the two seconds of playing, so the one upload expected below belongs to the
    // episode that ended.
    const int before = rig.Uploads();
    Platform::FakeMediaPlayer& current = rig.Player(0);
    current.calls.clear();
    current.RaiseEvent({Platform::MediaEventType::FinishedPlaying, Platform::MediaErrorCode::None});
    rig.model.loop().RunFrames(1);
    EXPECT_EQ(rig.Uploads(), before + 1);
    // Going from 102 to 103 moves the index from 1 to 2, and the backup follows to 1, the episode
    // just left.
    EXPECT_EQ(screen.PlaylistIndex(), 2);
    EXPECT_EQ(screen.BackupPlaylistIndex(), 1);
    rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
    EXPECT_THAT(current.calls, Contains("OpenMedia http://video/master.m3u8 false"));
    EXPECT_EQ(screen.CurrentPlayer(), &current);
    // The new episode starts only after its media has loaded; then the manager and the screen must
    // both report 103.
    rig.Load(current);
    EXPECT_THAT(current.calls, Contains("Play"));
    EXPECT_EQ(rig.model.manager->CurrentEpisodeId(), 103);
    EXPECT_EQ(screen.CurrentEpisodeId(), 103);
    EXPECT_FALSE(screen.IsAnyOperationInProgress());
}

// Goes through the whole life of a locked opening: the popup appears, focus returns without a
// video request, and closing the popup leads back to the open episode before it.
TEST(VideoScreenTest, ALockedEpisodeOpensTheUnlockPopupAboveAndClosingItWithoutUnlockingRewindsToTheBackup)
{
    VideoScreenRig rig;
    Platform::Node& popupNode = rig.scene.CreateNode("Popup");
    auto& popup = popupNode.AddComponent<Testing::UnlockPopupDouble>();
    // Hands the double to the screen manager before the screen opens, so the unlock popup created
    // later is this one and records the episodes it is opened for.
    rig.model.screens.nextCreated = &popup;
    VideoScreen& screen = rig.Open();
    int shown = 0;
    Platform::Subscription shownSubscription = screen.OnScreenShown().Subscribe([&] { ++shown; });
    InitOnTheLockedEpisode(rig, screen);
    // A locked episode's video is not asked for; the prepared panel asks for 103's.
    EXPECT_EQ(rig.model.Count("/video"), 1);
    rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
    EXPECT_THAT(popup.episodes, ElementsAre(102));
    EXPECT_TRUE(rig.OnStack());
    EXPECT_EQ(shown, 1);
    EXPECT_THAT(rig.Player(0).calls, Contains("OpenMedia  false"));
    // Focus comes back as the popup goes: the screen-open event does not ask for the locked video.
    Protocol::EpisodeAccessData locked;
    locked.episodeId = 102;
    // The access data exists because the helper above has set it. The added entry makes 102 known
    // but still locked when focus returns.
    rig.model.access.data->episodes->push_back(locked);
    screen.OnScreenFocusEnter();
    rig.model.loop().RunFrames(2);
    EXPECT_EQ(rig.model.Count("/episodes/102/video"), 0);

    // Closed without unlocking: the access is fetched again and the first episode comes back.
    popup.OnClose().Invoke();
    rig.model.loop().RunFrames(2);
    EXPECT_EQ(rig.model.access.fetches.back(), "21 forced");
    rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
    rig.Load(rig.Player(0));
    EXPECT_EQ(screen.PlaylistIndex(), 0);
    EXPECT_EQ(rig.model.manager->CurrentEpisodeId(), 101);
    rig.model.loop().Advance(400);
    // The rewind leaves the viewer on 101 with the overlay open, and the screen stays on the
    // stack.
    EXPECT_TRUE(screen.GetParts().videoPlayerControl->IsOverlayOpened());
    EXPECT_FALSE(rig.blocker->IsBlockedBy(&screen));
    EXPECT_TRUE(rig.OnStack());
}

// Two screens are alive at once and share one manager. Destroying the older must not clear the
// playlist or the player that the newer has set there.
TEST(VideoScreenTest, AClosedScreenDestroyedAfterTheNextOneOpenedLeavesItsPlaylistAndPlayer)
{
    VideoScreenRig rig;
    Platform::Node& popupNode = rig.scene.CreateNode("Popup");
    auto& popup = popupNode.AddComponent<Testing::UnlockPopupDouble>();
    rig.model.screens.nextCreated = &popup;
    // Off the stack at once, the screen left is destroyed only when its fade ends.
    VideoScreen& left = OpenAndPlay(rig, 101);
    left.CloseScreen();
    VideoScreen& screen = rig.Open();
    InitOnTheLockedEpisode(rig, screen);
    rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
    ASSERT_THAT(popup.episodes, ElementsAre(102));

    // The locked episode's popup closes and the rewind asks for the first episode's video; the
    // left screen goes before the answer.
    popup.OnClose().Invoke();
    rig.model.loop().RunFrames(2);
    // Timed between the rewind's request and its answer, when the newer screen is still waiting
    // and a wrong cleanup would do the most harm.
    left.GetNode().Destroy();
    rig.model.loop().RunFrames(1);
    rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt, nlohmann::json::object(), 4));
    // Players are counted across screens: the first screen holds 0 to 2, so panel 0 of the second
    // is player 3.
    Platform::FakeMediaPlayer& current = rig.Player(VideoScreenTemplate::PanelCount);
    rig.Load(current);
    rig.model.loop().Advance(400);
    EXPECT_EQ(screen.PlaylistIndex(), 0);
    EXPECT_EQ(screen.CurrentEpisodeId(), 101);
    EXPECT_EQ(rig.model.manager->CurrentEpisodeId(), 101);
    EXPECT_EQ(rig.model.manager->CurrentPlayer(), static_cast<Platform::IMediaPlayer*>(&current));
    // At least 4 and not exactly 4, since time is advanced after the load and playing may move the
    // position on.
    EXPECT_GE(current.CurrentTime(), 4.0) << "the rewind keeps the saved place";
    EXPECT_TRUE(screen.GetParts().videoPlayerControl->IsOverlayOpened());
    EXPECT_FALSE(screen.IsAnyOperationInProgress());
}

// The two maps given to the video offer "en" and "de". Either one keeps the screen open, so a
// language needs to be in just one of them; "ru" is in neither and closes it.
TEST(VideoScreenTest, ALanguageTheEpisodeDoesNotOfferClosesTheScreen)
{
    struct Case {
        std::string language;
        bool staysOpen;
    };
    for (const Case& c : {Case{"ru", false}, Case{"en", true}, Case{"de", true}}) {
        SCOPED_TRACE(c.language);
        VideoScreenRig rig;
        VideoScreen& screen = rig.Open();
        screen.Init(VideoModelRig::ToonId, 102);
        rig.model.loop().RunFrames(1);
        rig.AnswerOpening(VideoModelRig::Video(nlohmann::json{{"en", "English"}}, nlohmann::json{{"de", "Deutsch"}}));
        rig.model.Answer("/video", 200, VideoModelRig::Video(std::nullopt));
        rig.Load(rig.Player(0));
        // Raised before the language changes, and the screen must have reacted by the time the
        // call returns, as no frame is run before the check.
        rig.model.localization->OnBeforeLanguageChanged().Invoke(c.language);
        EXPECT_EQ(rig.OnStack(), c.staysOpen);
    }
}

// Cancels halfway: the title is already answered and the episode list is still on its way.
TEST(VideoScreenTest, TheBackKeyDuringTheOpeningCancelsItAndLaterStepsSeeACancelledViewing)
{
    VideoScreenRig rig;
    VideoScreen& screen = rig.Open();
    screen.Init(VideoModelRig::ToonId, 102);
    rig.model.loop().RunFrames(1);
    rig.model.Answer("/v2/toons/toons/21", 200, VideoScreenRig::Show());
    screen.OnBackButtonPressed();
    rig.model.loop().RunFrames(2);
    EXPECT_FALSE(rig.OnStack());
    // The episode list answered late starts nothing more.
    rig.model.Answer("/v2/toons/21/episodes?", 200, VideoModelRig::EpisodesPage({101, 102, 103}));
    rig.model.loop().RunFrames(2);
    // Had the opening gone on after the late list, it would have asked for a video and opened
    // media in panel 0.
    EXPECT_EQ(rig.model.Count("/video"), 0);
    EXPECT_THAT(rig.Player(0).calls, Not(Contains(HasSubstr("OpenMedia"))));
    EXPECT_FALSE(screen.IsAnyOperationInProgress());
}

} // namespace
} // namespace Orvane::Media

namespace Orvane::Media {
namespace {

// Episode 102 ends and 103 is locked. Without auto-unlock the playlist stays at index 1 and the
// popup opens at once; with it the playlist moves to index 2 and the access is fetched again by
// force. As 103 is still locked then, both cases end at the popup for 103.
TEST(VideoScreenEndTest, ALockedSuccessorAtTheEndOpensItsUnlockPopupAfterTheSilentUnlockWhenThatIsOn)
{
    struct Case {
        bool autoUnlock;
        int playlistIndex;
        bool forcedFetch;
    };
    for (const Case& c : {Case{false, 1, false}, Case{true, 2, true}}) {
        SCOPED_TRACE(c.autoUnlock);
        Testing::VideoScreenRig rig;
        Platform::Node& popupNode = rig.scene.CreateNode("Popup");
        auto& popup = popupNode.AddComponent<Testing::UnlockPopupDouble>();
        rig.model.screens.nextCreated = &popup;
        VideoScreen& screen = rig.Open();
        screen.Init(Testing::VideoModelRig::ToonId, 102);
        rig.model.loop().RunFrames(1);
        rig.AnswerOpening(Testing::VideoModelRig::Video(std::nullopt), {101, 102, 103}, std::vector<int>{101, 102});
        rig.Load(rig.Player(0));
        rig.model.loop().Advance(400);
        ASSERT_FALSE(screen.IsAnyOperationInProgress());
        // Switched on after the opening, so it can affect only the end of the episode.
        if (c.autoUnlock)
            rig.autoUnlock.enabled.insert(Testing::VideoModelRig::ToonId);
        // Cleared so that the forced fetches counted below are those made after the episode ended.
        rig.model.access.fetches.clear();

        rig.Player(0).RaiseEvent({Platform::MediaEventType::FinishedPlaying, Platform::MediaErrorCode::None});
        rig.model.loop().RunFrames(3);
        // After a move to the last episode the next panel prepares the first one.
        rig.model.Answer("/video", 200, Testing::VideoModelRig::Video(std::nullopt));
        EXPECT_THAT(popup.episodes, ElementsAre(103));
        EXPECT_EQ(screen.PlaylistIndex(), c.playlistIndex);
        EXPECT_EQ(std::count(rig.model.access.fetches.begin(), rig.model.access.fetches.end(), "21 forced"),
                  c.forcedFetch ? 1 : 0);
        EXPECT_TRUE(rig.OnStack());
        EXPECT_FALSE(screen.IsAnyOperationInProgress());
    }
}

} // namespace
} // namespace Orvane::Media

namespace Orvane::Media {
namespace {

// Panels follow each other downwards in a ring: after 0 comes 2, and after 2 comes 1. The swipe
// therefore lands on the prepared panel 2, and panel 1 is next to be prepared.
TEST(VideoScreenSwipeTest, AForwardSwipePlaysThePreparedPanelAsItIsAndPreparesTheOneAfter)
{
    Testing::VideoScreenRig rig;
    VideoScreen& screen = OpenAndPlay(rig, 102, 5);
    rig.model.loop().Advance(400);
    Platform::FakeMediaPlayer& prepared = rig.Player(2);
    // Forgets the opening made in advance, so that an OpenMedia found later would mean the panel
    // was loaded twice.
    prepared.calls.clear();
    const int before = rig.Uploads();
    screen.SelectNextElement();
    // Advances in steps of 16 ms until the carousel arrives, but for 200 steps or 3.2 s at most,
    // so a stuck swipe fails the test instead of hanging it.
    for (int i = 0; i < 200 && screen.CurrentIndex() != 2; ++i)
        rig.model.loop().Advance(16);
    ASSERT_EQ(screen.CurrentIndex(), 2);
    rig.model.loop().RunFrames(2);
    EXPECT_EQ(screen.CurrentPlayer(), &prepared);
    EXPECT_EQ(screen.PlaylistIndex(), 2);
    // One upload for the episode left behind, whose player also closes its media.
    EXPECT_EQ(rig.Uploads(), before + 1);
    EXPECT_THAT(rig.Player(0).calls, Contains("CloseMedia"));
    EXPECT_EQ(prepared.Tint().a, 1.0f);
    // The panel after it gets the first episode, as the playlist wraps; then the prepared player
    // plays as it is, not opened again.
    rig.model.Answer("/video", 200, Testing::VideoModelRig::Video(std::nullopt));
    EXPECT_THAT(rig.Player(1).calls, Contains("OpenMedia http://video/master.m3u8 false"));
    EXPECT_THAT(prepared.calls, Not(Contains(HasSubstr("OpenMedia"))));
    EXPECT_THAT(prepared.calls, Contains("Play"));
    EXPECT_FALSE(screen.IsAnyOperationInProgress());
}

// Sends real pointer input through the canvas instead of calling the screen, so it also covers the
// relay that passes drags from the tap zone to the carousel.
TEST(VideoScreenSwipeTest, AFingerSwipeOverThePictureSwitchesEpisodesAndATapStillOpensTheOverlay)
{
    // Restores the screen size in its destructor, so that a failed ASSERT, which leaves the test
    // early, does not carry this size into other tests. Its size equals the canvas units of the
    // template.
    struct PhoneScreen {
        PhoneScreen() { Platform::Screen::SetSize(1080, 1920); }
        ~PhoneScreen() { Platform::Screen::Reset(); }
    } phone;
    Testing::VideoScreenRig rig;
    rig.canvas.AddComponent<Platform::Canvas>();
    rig.canvas.AddComponent<Platform::GraphicRaycaster>();
    Platform::EventSystem events(rig.model.loop());
    Platform::TestInputDriver input(rig.model.loop(), events);
    VideoScreen& screen = OpenAndPlay(rig, 102, 5);
    rig.model.loop().Advance(400);
    ASSERT_FALSE(screen.IsAnyOperationInProgress());

    // Upwards, from low on the picture: the tap zone of the controls lies over it.
    input.Drag({540, 480}, {540, 1440}, 12);
    for (int i = 0; i < 200 && screen.CurrentIndex() != 2; ++i)
        rig.model.loop().Advance(16);
    EXPECT_EQ(screen.CurrentIndex(), 2);
    EXPECT_EQ(screen.PlaylistIndex(), 2);
    EXPECT_EQ(screen.CurrentPlayer(), &rig.Player(2));

    VideoPlayerControl& control = *screen.GetParts().videoPlayerControl;
    // The drag must not have counted as a tap; were the overlay open already, the check after the
    // tap would prove nothing.
    ASSERT_FALSE(control.IsOverlayOpened());
    input.Tap({540, 960});
    rig.model.loop().Advance(400);
    EXPECT_TRUE(control.IsOverlayOpened());
}

} // namespace
} // namespace Orvane::Media
