/*
 * Plays episodes of the development back end's shows through the real screen and checks what
 * happens around them: saved positions, the switch to the next episode, locked and automatically
 * unlocked episodes, the end of a title, and openings that fail. A test opens an episode, waits
 * for it with WaitForPlaying, seeks near its end to bring on the switch, then reads the back end's
 * request log, the analytics events or the log. Remote settings are fixed by the fixture's
 * constructor and sent in SetUp, so a test that needs others derives a class. The plain aliases of
 * VideoCasesTest only give a test its own suite name.
 */
#include "tests/e2e/MediaE2eTest_testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/media/IMediaPlayer.h"
#include "platform/scene/Node.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/AutoUnlockService.h"
#include "src/commerce/UnlockStripPopup.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/backend/identity/UserProfile.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/media/video/controls/VideoScreenNextContentView.h"
#include "src/media/video/screen/VideoScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UiBlocker.h"
#include "src/series/cards/ItemCardToon.h"

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The show player's switching, saving and unlocking over libmpv on the development back end.
// The fixture's clips last 10 s: tests seek near an end rather than play through.
class VideoCasesTest : public MediaE2eTest {
protected:
    explicit VideoCasesTest(int toonId = 21, json remoteConfig = json::object())
        : MediaE2eTest(toonId), remoteConfig(std::move(remoteConfig))
    {
    }
    void SetUp() override
    {
        // Sent before the base sets up, so that the settings are in place when the app first asks
        // for them.
        backEnd.SetRemoteConfig(remoteConfig);
        MediaE2eTest::SetUp();
    }
    // The shipped player settings with another save interval, in a newer remote record.
    static json SaveInterval(double seconds)
    {
        const json settings{{"version", {{"major", 99}, {"minor", 0}, {"patch", 0}}},
                            {"trackSpeedDefault", 1},
                            {"minimumBufferMs", 15000},
                            {"maximumBufferMs", 50000},
                            {"bufferForPlaybackMs", 2500},
                            {"bufferForPlaybackAfterRebufferMs", 5000},
                            {"subtitlesDefaultLanguage", "en"},
                            {"audioDefaultLanguage", "en"},
                            {"saveProgressInterval", seconds}};
        // The settings travel as JSON text inside a JSON value, hence the dump instead of a nested
        // object.
        return json{{"video_player_default_settings", settings.dump()}};
    }

    int EpisodeId(std::size_t index) const { return episodes.at(index).at("id").get<int>(); }
    std::string EpisodePath(int episodeId, const std::string& tail) const
    {
        // The tail starts with its own slash and may carry a query.
        return "/api/v2/toons/" + std::to_string(toonId) + "/episodes/" + std::to_string(episodeId) + tail;
    }
    void Open(int episodeId)
    {
        Protocol::ToonResourceExtensions::OpenScreenByContentType(
            toonId, episodeId, Protocol::ToonTypeSingle::Show, Screens(),
            run->Managers()->Resolve<Reader::ReadPageScreenManager>(), false);
    }
    // Null once the screen has closed, which the tests use to wait for that.
    Media::VideoScreen* Screen() { return Screens().FindScreen<Media::VideoScreen>(); }
    // The screen once the episode at the playlist index plays, visible, with the blocker lifted.
    Media::VideoScreen* WaitForPlaying(int playlistIndex)
    {
        auto& blocker = run->Managers()->Resolve<UiBlocker>();
        Media::VideoScreen* screen = nullptr;
        // The conditions must hold in one pass. The index keeps the episode being left from
        // passing for the one awaited: after a seek near the end of index 1, a wait for 2 has to
        // outlast the old clip.
        const bool playing = run->WaitUntil([&] {
            screen = Screen();
            Platform::IMediaPlayer* player = screen ? screen->CurrentPlayer() : nullptr;
            return player && player->Control() && player->Info() && screen->PlaylistIndex() == playlistIndex &&
                   player->Control()->IsPlaying() && player->Info()->IsPrepared() && !blocker.IsBlockedBy(screen) &&
                   player->DisplayTexture() && !screen->IsAnyOperationInProgress();
        });
        // A fatal assertion is not possible in a function that returns a value, so a timeout is
        // noted here and the caller has to check for null.
        EXPECT_TRUE(playing) << "playlist index " << (screen ? screen->PlaylistIndex() : -1);
        return playing ? screen : nullptr;
    }
    // Moves the current player to a second and waits until it plays there.
    bool SeekTo(Media::VideoScreen& screen, double seconds)
    {
        Platform::IMediaPlayer* player = screen.CurrentPlayer();
        if (!player || !player->Control())
            return false;
        player->Control()->SeekFast(seconds);
        // Only a lower bound, so it suits moves forward: with the playhead at 8 s, a move to 3
        // would pass at once, as 8 is more than 2.5. The half second allows for a seek that lands
        // early.
        return run->WaitUntil([&] { return player->Info() && player->Info()->CurrentTime() >= seconds - 0.5; });
    }
    bool SeekNearTheEnd(Media::VideoScreen& screen)
    {
        Platform::IMediaPlayer* player = screen.CurrentPlayer();
        // For a 10 s clip this seeks to 9.4 s and accepts 8.9 s or later, which leaves a moment of
        // real playback to run over the end.
        return player && player->Info() && SeekTo(screen, player->Info()->Duration() - 0.6);
    }
    // The positions the episode's progress uploads carried, in order.
    std::vector<int> SavedPositions(int episodeId) const
    {
        std::vector<int> positions;
        for (const json& request : backEnd.RequestsTo("POST", EpisodePath(episodeId, "/progress"))) {
            const std::string query = request.at("query").get<std::string>();
            const std::size_t at = query.find("current_position=");
            // 17 is the length of "current_position=". The conversion stops at the first character
            // that is no digit, so further parameters do no harm, and an upload without a position
            // shows up as -1.
            positions.push_back(at == std::string::npos ? -1 : std::stoi(query.substr(at + 17)));
        }
        return positions;
    }
    int CountEvents(const std::string& name)
    {
        int count = 0;
        // Counts from the start of the run, so a test that wants only its own events subtracts an
        // earlier count.
        for (const json& event : EventLines(run->FlushedAnalyticsFile()))
            count += event["name"] == name ? 1 : 0;
        return count;
    }
    void SetBalance(int coins)
    {
        // The back end adds to a balance, so the difference is sent: from 100 to 40 coins that is
        // -60.
        backEnd.AddBalances(ServerAccount()["id"].get<int>(), coins - run->Profile().Balance(), 0);
        // The change was made past the app, so the profile has to be refreshed before its balance
        // is compared. A failed assertion here leaves only this helper, not the test.
        const Platform::Task<bool> refreshing = run->Profile().UpdateAccountInfoAsync();
        ASSERT_TRUE(run->WaitFor(refreshing));
        ASSERT_EQ(run->Profile().Balance(), coins);
    }
    Commerce::UnlockStripPopup* WaitForUnlockPopup()
    {
        Commerce::UnlockStripPopup* popup = nullptr;
        // On a timeout the failure is noted and null returned, so callers assert on the popup
        // before they use it.
        EXPECT_TRUE(run->WaitUntil([&] {
            popup = Screens().FindScreen<Commerce::UnlockStripPopup>();
            return popup != nullptr;
        }));
        return popup;
    }

    const json remoteConfig;
};

class VideoSavingEveryTwoSecondsTest : public VideoCasesTest {
protected:
    VideoSavingEveryTwoSecondsTest() : VideoCasesTest(21, SaveInterval(2)) { }
};

TEST_F(VideoSavingEveryTwoSecondsTest, ChangedSecondsAreSavedAfterTheIntervalAndTheEndPlaysOnInTheSamePanel)
{
    const int second = EpisodeId(1);
    Open(second);
    Media::VideoScreen* screen = WaitForPlaying(1);
    ASSERT_NE(screen, nullptr);
    // Events from before the moves are left out of the comparison below.
    const int eventsBefore = CountEvents("progress_update_mobile");

    // Paused, only the moves change the second: the clip plays in real time, and on a loaded
    // machine the uploads took long enough for it to end and the screen to go on to the next
    // episode before the second move.
    Platform::IMediaPlayer* player = screen->CurrentPlayer();
    player->Control()->Pause();
    ASSERT_TRUE(run->WaitUntil([&] { return !player->Control()->IsPlaying(); }));
    // Each move is followed by more than the interval on the clock. A second played before the
    // pause may be saved too, so each wait is for the second moved to.
    for (const int moved : {3, 6}) {
        ASSERT_TRUE(SeekTo(*screen, moved));
        // 2.1 s, just over the interval of two.
        run->loop.Advance(2100);
        ASSERT_TRUE(run->WaitUntil([&] {
            const std::vector<int> positions = SavedPositions(second);
            return std::find(positions.begin(), positions.end(), moved) != positions.end();
        })) << "second "
            << moved;
    }
    // The uploads have not carried the screen on to another player.
    ASSERT_EQ(screen->CurrentPlayer(), player);
    // Each save reports its "progress_update_mobile" as it sends the upload.
    ASSERT_TRUE(run->WaitUntil([&] {
        return static_cast<int>(SavedPositions(second).size()) == CountEvents("progress_update_mobile") - eventsBefore;
    }));
    std::vector<int> positions = SavedPositions(second);
    ASSERT_GE(positions.size(), 2u);
    // The start of the clip is not saved as second 0.
    EXPECT_GT(*std::min_element(positions.begin(), positions.end()), 0);
    // No two neighbours are equal: 3, 6 passes and 3, 3, 6 would not.
    EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end())
        << "only a changed second is saved";

    // The clip has to run again to reach its end and bring on the switch.
    player->Control()->Play();
    const int panel = screen->CurrentIndex();
    ASSERT_TRUE(SeekNearTheEnd(*screen));
    // Screen, player and panel are the ones from before, so the next episode was loaded in place.
    ASSERT_EQ(WaitForPlaying(2), screen);
    EXPECT_EQ(screen->CurrentPlayer(), player);
    EXPECT_EQ(screen->CurrentIndex(), panel);
    EXPECT_EQ(screen->CurrentEpisodeId(), EpisodeId(2));
    // Read again, because the switch itself has added a save.
    positions = SavedPositions(second);
    EXPECT_GE(positions.back(), 9) << "the episode left is saved at its end";

    // The show offers Russian: a switch there and back keeps the screen open.
    auto& localization = run->Get<Localization::LocalizationManager>();
    localization.SetLanguage("ru");
    run->loop.RunFrames(2);
    EXPECT_EQ(Screen(), screen);
    localization.SetLanguage("en");
    run->loop.RunFrames(2);
    EXPECT_EQ(Screen(), screen);
}

class VideoSavingOffTest : public VideoCasesTest {
protected:
    // At 0.5 the test expects no timed saves at all, not four times as many as at an interval of
    // 2.
    VideoSavingOffTest() : VideoCasesTest(21, SaveInterval(0.5)) { }
};

TEST_F(VideoSavingOffTest, OnlySwitchAndCloseSaveAndATruncatedSegmentStillPlaysOn)
{
    const int second = EpisodeId(1);
    const int third = EpisodeId(2);
    const std::string segments = "/content/video/" + std::to_string(second) + "/";
    // The rule has no limit of uses, so each request for this segment is cut until the faults are
    // cleared at the end. With segments of two seconds it covers 8 s to 10 s, where the seek near
    // the end lands.
    backEnd.AddFault({{"path", segments + "*seg4.ts"}, {"truncate", 4000}});
    Open(second);
    Media::VideoScreen* screen = WaitForPlaying(1);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(SeekTo(*screen, 4));
    // Six intervals of half a second pass after the second has changed, enough for a timed save to
    // show if there were one.
    run->loop.Advance(3000);
    run->loop.RunFrames(3);

    ASSERT_TRUE(SeekNearTheEnd(*screen));
    ASSERT_EQ(WaitForPlaying(2), screen);
    EXPECT_EQ(SavedPositions(second).size(), 1u) << "only the switch saves";
    int truncated = 0;
    for (const json& request : backEnd.Requests()) {
        const std::string path = request.at("path").get<std::string>();
        // The rfind from position 0 is a test for the prefix. Without a request for this segment
        // the test would say nothing about playing over the cut.
        truncated += path.rfind(segments, 0) == 0 && path.ends_with("/seg4.ts") ? 1 : 0;
    }
    EXPECT_GT(truncated, 0) << "the cut segment was played";
    // The switch saves the episode left, not the one entered.
    EXPECT_TRUE(SavedPositions(third).empty());

    ASSERT_TRUE(SeekTo(*screen, 3));
    screen->CloseScreen(false);
    ASSERT_TRUE(run->WaitUntil([&] { return !SavedPositions(third).empty(); }));
    // The seek to 3 is accepted from 2.5 s on, which is 2 in whole seconds.
    EXPECT_GE(SavedPositions(third).front(), 2);
    // The count is taken only after this, so that a second upload still on its way is not missed.
    Barrier();
    EXPECT_EQ(SavedPositions(third).size(), 1u);
    backEnd.ClearFaults();
}

using VideoLockedEpisodeTest = VideoCasesTest;

TEST_F(VideoLockedEpisodeTest, AFinishedEpisodeRestartsAtZeroAndClosingALockedOnesPopupRewindsToTheBackup)
{
    const int first = EpisodeId(0);
    const int fourth = EpisodeId(3);
    // The first episode was watched to its end before.
    const int last = backEnd.GetJson(EpisodePath(first, "/video"), token).at("data").at("max_position").get<int>() - 1;
    // One second short of the end: a length of 10 stores 9. The request log is cleared afterwards,
    // so this post is not taken for an upload by the app.
    backEnd.PostJson(EpisodePath(first, "/progress?current_position=" + std::to_string(last)), token);
    backEnd.ClearRequests();

    Open(first);
    Media::VideoScreen* screen = WaitForPlaying(0);
    ASSERT_NE(screen, nullptr);
    // Resuming at the stored position would start near the end instead.
    EXPECT_LT(screen->CurrentPlayer()->Info()->CurrentTime(), 2.0);
    Barrier();
    EXPECT_TRUE(SavedPositions(first).empty()) << "the reset to 0 is not uploaded";
    ASSERT_TRUE(SeekTo(*screen, 3));
    screen->CloseScreen(false);
    // The old screen must be gone before the next Open, or the lookup there could return it.
    ASSERT_TRUE(run->WaitUntil([&] { return SavedPositions(first).size() == 1 && Screen() == nullptr; }));
    // The close saves whole seconds of wherever the seek had got to.
    const int saved = SavedPositions(first).front();
    ASSERT_GE(saved, 2);

    Open(fourth);
    // Looked up without a wait, so that the subscription is in place before the screen reports
    // that it is shown.
    screen = Screen();
    ASSERT_NE(screen, nullptr);
    int shown = 0;
    const Platform::Subscription shownSubscription = screen->OnScreenShown().Subscribe([&] { ++shown; });
    Commerce::UnlockStripPopup* popup = WaitForUnlockPopup();
    ASSERT_NE(popup, nullptr);
    // The screen is shown once although the episode is locked and nothing plays yet.
    ASSERT_TRUE(run->WaitUntil([&] { return shown == 1; }));
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(screen->PlaylistIndex(), 3);

    // Left locked: back to the backup, the first episode, which a rewind keeps at its saved place.
    popup->CloseScreen(false);
    ASSERT_EQ(WaitForPlaying(0), screen);
    EXPECT_EQ(screen->CurrentEpisodeId(), first);
    // A place in the middle of the clip is kept, unlike the finished episode's above. With 3
    // saved, 2.9 or later is accepted.
    EXPECT_GE(screen->CurrentPlayer()->Info()->CurrentTime(), saved - 0.1);
    Media::VideoPlayerControl& control = *screen->GetParts().videoPlayerControl;
    // Coming back from a locked episode opens the overlay without a tap.
    EXPECT_TRUE(run->WaitUntil([&] { return control.IsOverlayOpened(); }));
    // The locked episode's description was not asked for at all.
    EXPECT_TRUE(backEnd.RequestsTo("GET", EpisodePath(fourth, "/video")).empty());
}

using VideoAutoUnlockTest = VideoCasesTest;

TEST_F(VideoAutoUnlockTest, PastTheThresholdTheNextEpisodeIsUnlockedSilentlyOnlyWhenTheCoinsSuffice)
{
    const int fourth = EpisodeId(3);
    const int fifth = EpisodeId(4);
    const int price = backEnd.GetJson("/api/v1/toons/21/access", token).at("episode_price").get<int>();
    // Exactly the price, the smallest balance that is enough.
    SetBalance(price);
    run->Managers()->Resolve<Commerce::AutoUnlockService>().EnableAutoUnlock(toonId, nullptr, true);
    const std::string access = "/api/v1/toons/21/access";
    auto unlocks = [&](int episodeId) {
        // Reads the log afresh on each call, so it counts unlocks since the log was last cleared.
        return backEnd.RequestsTo("POST", "/api/v1/toons/21/episodes/" + std::to_string(episodeId) + "/unlock/coins");
    };

    Open(EpisodeId(2));
    Media::VideoScreen* screen = WaitForPlaying(2);
    ASSERT_NE(screen, nullptr);
    // Cleared once the episode plays, so the access request counted below belongs to the automatic
    // unlock and not to the opening.
    backEnd.ClearRequests();
    ASSERT_TRUE(SeekNearTheEnd(*screen));
    ASSERT_TRUE(run->WaitUntil([&] { return unlocks(fourth).size() == 1; }));
    EXPECT_EQ(backEnd.RequestsTo("GET", access).size(), 1u);
    ASSERT_TRUE(run->WaitUntil([&] { return CountEvents("auto_unlock_episode") == 1; }));
    // The unlocked episode plays on without a popup.
    ASSERT_EQ(WaitForPlaying(3), screen);
    EXPECT_EQ(Screens().FindScreen<Commerce::UnlockStripPopup>(), nullptr);
    // Entering the episode does not pay for it a second time.
    EXPECT_EQ(unlocks(fourth).size(), 1u);

    // One coin short, the other side of the limit.
    SetBalance(price - 1);
    backEnd.ClearRequests();
    ASSERT_TRUE(SeekNearTheEnd(*screen));
    // Access is still asked for; it is the balance that then stops the unlock.
    ASSERT_TRUE(run->WaitUntil([&] { return !backEnd.RequestsTo("GET", access).empty(); }));
    ASSERT_NE(WaitForUnlockPopup(), nullptr);
    // The screen has moved on to the locked episode and shows the popup there.
    EXPECT_EQ(screen->PlaylistIndex(), 4);
    EXPECT_TRUE(unlocks(fifth).empty());
    // Still the one from the fourth episode, as this counts over the whole run.
    EXPECT_EQ(CountEvents("auto_unlock_episode"), 1);
}

class VideoLastEpisodeTest : public VideoCasesTest {
protected:
    VideoLastEpisodeTest() : VideoCasesTest(25) { }
};

TEST_F(VideoLastEpisodeTest, TheLastEpisodesEndShowsTheNextTitleAndALanguageItLacksClosesTheScreen)
{
    // With no episodes this wraps round to a huge index, and the at call in EpisodeId throws.
    const std::size_t lastIndex = episodes.size() - 1;
    const int last = EpisodeId(lastIndex);
    // Unlocked past the app, so that the episode opens without a popup.
    backEnd.PostJson("/api/v1/toons/25/episodes/" + std::to_string(last) + "/unlock/coins", token);
    Open(last);
    Media::VideoScreen* screen = WaitForPlaying(static_cast<int>(lastIndex));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(SeekNearTheEnd(*screen));

    Media::VideoPlayerControl& control = *screen->GetParts().videoPlayerControl;
    Media::VideoScreenNextContentView& next = *control.GetParts().nextContentView;
    ASSERT_TRUE(run->WaitUntil([&] { return control.IsNextContentShown(); }));
    EXPECT_EQ(next.LastContentTypeShown(), Media::VideoScreenNextContentView::ContentType::NextToon);
    auto* card = next.GetNode().GetComponentInChildren<Series::ItemCardToon>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->ToonResource(), nullptr);
    // The title the fixture's back end gives as the one after 25.
    EXPECT_EQ(card->ToonResource()->id, 26);

    // The title offers only English.
    run->Get<Localization::LocalizationManager>().SetLanguage("ru");
    EXPECT_TRUE(run->WaitUntil([&] { return Screen() == nullptr; }));
    run->Get<Localization::LocalizationManager>().SetLanguage("en");
}

using VideoOpeningFailureTest = VideoCasesTest;

TEST_F(VideoOpeningFailureTest, ARefusedVideoOrAMissingTitleClosesTheScreen)
{
    const int first = EpisodeId(0);
    struct Case {
        json rule;
        std::string message; // empty: closed without a message of the screen's
    };
    // The video is refused, the title's answer holds nothing but an empty "meta", or the title is
    // not found. The last message stops before the reason, whose wording is not fixed here.
    const std::vector<Case> cases = {
        {{{"path", EpisodePath(first, "/video")}, {"status", 402}}, ""},
        {{{"path", "/api/v2/toons/toons/21"}, {"body", {{"meta", json::object()}}}},
         "Unable to init VideoScreen! Can't get toon by id: 21."},
        {{{"path", "/api/v2/toons/toons/21"}, {"status", 404}}, "Unable to init VideoScreen! Reason: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule.dump());
        // The last two rules share a path, so the earlier one must not linger.
        backEnd.ClearFaults();
        backEnd.ClearRequests();
        backEnd.AddFault(c.rule);
        // The log keeps the entries of earlier cases, so a new one is recognised by the count
        // going up.
        const std::size_t before = c.message.empty() ? 0 : log.EntriesWith(c.message).size();
        Open(first);
        // The request comes first: waiting only for a missing screen could pass before the opening
        // had even been tried.
        ASSERT_TRUE(run->WaitUntil([&] { return !backEnd.RequestsTo("GET", c.rule["path"]).empty(); }));
        ASSERT_TRUE(run->WaitUntil([&] { return Screen() == nullptr; }));
        if (!c.message.empty()) {
            ASSERT_TRUE(run->WaitUntil([&] { return log.EntriesWith(c.message).size() > before; }));
            EXPECT_NE(log.EntriesWith(c.message).back().find("VideoScreen"), std::string::npos);
        }
        // A failed opening must also give the blocker back, or the app would stay closed to input.
        EXPECT_TRUE(run->WaitUntil([&] { return !run->Managers()->Resolve<UiBlocker>().IsBlocked(); }));
    }
    backEnd.ClearFaults();
}

} // namespace
} // namespace Orvane::E2e
