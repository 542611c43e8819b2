/*
 * Follows a show's episode from opening its screen to closing it, and checks the result by the
 * requests the back end received, the log and the analytics events. The fixture turns an episode's
 * index into its id and paths and opens it; the tests then poll with WaitUntil, since playing,
 * reporting and closing end some time after the call that starts them. One test resumes a saved
 * episode, the other breaks the master playlist in two ways.
 */
#include "tests/e2e/MediaE2eTest_testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/IMediaPlayer.h"
#include "platform/media/MpvCore.h"
#include "platform/scene/Screen.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/media/video/screen/VideoScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UiBlocker.h"

namespace Orvane::E2e {
namespace {

using nlohmann::json;

constexpr int ShowId = 21;

// A show's episode through main's tables, over libmpv on the development back end's fixture.
class VideoScreenTest : public MediaE2eTest {
protected:
    VideoScreenTest() : MediaE2eTest(ShowId) { }

    // The index counts from 0, so EpisodeId(1) is the second episode.
    int EpisodeId(std::size_t index) const { return episodes.at(index).at("id").get<int>(); }
    std::string EpisodePath(int episodeId, const std::string& tail) const
    {
        // The 21 is ShowId written out: change both together, or the request checks look at
        // another title.
        return "/api/v2/toons/21/episodes/" + std::to_string(episodeId) + tail;
    }
    void Open(int episodeId)
    {
        Protocol::ToonResourceExtensions::OpenScreenByContentType(
            ShowId, episodeId, Protocol::ToonTypeSingle::Show, Screens(),
            run->Managers()->Resolve<Reader::ReadPageScreenManager>(), false);
    }
    json ProgressPosts(int episodeId) const { return backEnd.RequestsTo("POST", EpisodePath(episodeId, "/progress")); }
};

TEST_F(VideoScreenTest, ASavedEpisodeOpensAtItsPositionPlaysAndReportsItOnClose)
{
    const int second = EpisodeId(1);
    // The position is saved before the screen opens. Clearing the requests afterwards keeps the
    // set-up out of the exact counts below.
    backEnd.PostJson(EpisodePath(second, "/progress?current_position=5"), token);
    backEnd.ClearRequests();

    Open(second);
    Media::VideoScreen* screen = nullptr;
    auto& blocker = run->Managers()->Resolve<UiBlocker>();
    ASSERT_TRUE(run->WaitUntil([&] {
        // Looked up anew on each poll, as the screen may not be there yet; the last one found is
        // used after the wait.
        screen = Screens().FindScreen<Media::VideoScreen>();
        Platform::IMediaPlayer* player = screen ? screen->CurrentPlayer() : nullptr;
        return player && player->Control() && player->Control()->IsPlaying() && !blocker.IsBlockedBy(screen) &&
               player->DisplayTexture() != nullptr;
    }));
    // The margin of 0.1 lets a seek land just short of 5, say at 4.95, while a start from 0 still
    // fails.
    EXPECT_GE(screen->CurrentPlayer()->Info()->CurrentTime(), 4.9);
    EXPECT_EQ(screen->PlaylistIndex(), 1);

    const json titleRequests = backEnd.RequestsTo("GET", "/api/v2/toons/toons/21");
    ASSERT_EQ(titleRequests.size(), 1u);
    const std::string query = titleRequests[0]["query"].dump();
    EXPECT_NE(query.find("media,episodes,nextToon,nextToon.media"), std::string::npos) << query;
    EXPECT_EQ(backEnd.RequestsTo("GET", EpisodePath(second, "/video")).size(), 1u);
    // The next episode waits in the next panel.
    EXPECT_EQ(backEnd.RequestsTo("GET", EpisodePath(EpisodeId(2), "/video")).size(), 1u);

    // Counted right before closing, so reports sent while playing are left out and the close must
    // add one.
    const std::size_t before = ProgressPosts(second).size();
    screen->CloseScreen(false);
    ASSERT_TRUE(run->WaitUntil([&] { return ProgressPosts(second).size() == before + 1; }));
    EXPECT_NE(ProgressPosts(second).back()["query"].dump().find("current_position="), std::string::npos);

    int opens = 0;
    for (const json& event : EventLines(run->FlushedAnalyticsFile()))
        if (event["name"] == "screen_open" && event["params"].dump().find("shows_watch") != std::string::npos) {
            ++opens;
            EXPECT_NE(event["params"].dump().find("content_version"), std::string::npos) << event.dump();
            EXPECT_NE(event["params"].dump().find("content_access_type"), std::string::npos) << event.dump();
        }
    EXPECT_EQ(opens, 1);
}

TEST_F(VideoScreenTest, AMasterPlaylistThatFailsOrIsNoPlaylistClosesTheScreenWithItsMessage)
{
    const int first = EpisodeId(0);
    struct Case {
        nlohmann::json rule;
        std::string message;
    };
    const std::string master = "/content/video/" + std::to_string(first) + "/master.m3u8";
    const std::vector<Case> cases = {
        {{{"path", master}, {"status", 404}}, "Unable to load video! See logs."},
        {{{"path", master}, {"malformed", true}}, "Unable to decode video! See logs."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        backEnd.ClearFaults();
        backEnd.AddFault(c.rule);
        // The log keeps earlier entries, so only a count above this one proves a new message.
        const std::size_t before = log.EntriesWith(c.message).size();
        Open(first);
        ASSERT_TRUE(run->WaitUntil([&] { return log.EntriesWith(c.message).size() > before; }));
        EXPECT_NE(log.EntriesWith(c.message).back().find("VideoScreen"), std::string::npos);
        // The next case must open a fresh screen, not find this one still closing.
        ASSERT_TRUE(run->WaitUntil([&] { return Screens().FindScreen<Media::VideoScreen>() == nullptr; }));
    }
    backEnd.ClearFaults();
}

} // namespace
} // namespace Orvane::E2e
