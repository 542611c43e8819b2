#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/media/MpvCore.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/media/audio/AudioPlayerScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/network/FailedRequestPopup.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// An audio title's episode through main's tables, with libmpv on its null output.
class AudioPlayerTest : public E2eTest {
protected:
    void SetUp() override
    {
        Platform::MpvCore::SetAudioOutput("null");
        Platform::Screen::SetSize(360, 640);
        StartSignedIn();
        token = *run->Auth().Token();
        episodes = backEnd.GetJson("/api/v2/toons/27/episodes", token)["data"];
    }
    void TearDown() override
    {
        E2eTest::TearDown();
        Platform::Screen::Reset();
    }

    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    Media::AudioPlayer& Player() { return run->Managers()->Resolve<Media::AudioPlayer>(); }
    int EpisodeId(std::size_t index) const { return episodes.at(index).at("id").get<int>(); }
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
        const bool playing = run->WaitUntil([&] {
            screen = Screens().FindScreen<Media::AudioPlayerScreen>();
            return screen != nullptr && screen->EpisodeId() == episodeId && Player().HasClip() &&
                   Player().Clip() != nullptr && Player().IsPlaying();
        });
        return playing ? screen : nullptr;
    }
    json ProgressPosts(int episodeId) const { return backEnd.RequestsTo("POST", EpisodePath(episodeId, "/progress")); }

    std::string token;
    json episodes;
};

TEST_F(AudioPlayerTest, SavedEpisodePlaysFromItsPositionSeeksReportsOnCloseAndNextStartsFromItsOwnRecord)
{
    const int second = EpisodeId(1);
    const int third = EpisodeId(2);
    backEnd.PostJson(EpisodePath(second, "/progress?current_position=42"), token);
    backEnd.PostJson(EpisodePath(third, "/progress?current_position=30"), token);
    backEnd.ClearRequests();

    Open(second);
    Media::AudioPlayerScreen* screen = WaitForPlaying(second);
    ASSERT_NE(screen, nullptr);
    const json titleRequests = backEnd.RequestsTo("GET", "/api/v2/toons/toons/27");
    ASSERT_EQ(titleRequests.size(), 1u);
    const std::string query = titleRequests[0]["query"].dump();
    EXPECT_NE(query.find("media,episodes"), std::string::npos) << query;
    EXPECT_NE(query.find("metadata"), std::string::npos) << query;
    EXPECT_EQ(backEnd.RequestsTo("GET", EpisodePath(second, "/audio")).size(), 1u);
    EXPECT_NEAR(Player().PlaybackPosition(), 42.0f, 1.0f);
    ASSERT_TRUE(run->WaitUntil([&] { return screen->GetParts().elapsedTimeText->GetText() == "0:42"; }));

    // The same ids again send nothing.
    screen->SetEpisode(27, second);
    run->loop.RunFrames(2);
    EXPECT_EQ(backEnd.RequestsTo("GET", EpisodePath(second, "/audio")).size(), 1u);

    screen->GetParts().rewindForwardButton->onClick.Invoke();
    EXPECT_NEAR(Player().PlaybackPosition(), 57.0f, 1.0f);
    screen->GetParts().rewindBackButton->onClick.Invoke();
    EXPECT_NEAR(Player().PlaybackPosition(), 42.0f, 1.0f);

    // Next: the third episode from its own record, after one report of the second.
    ASSERT_TRUE(run->WaitUntil([&] { return screen->GetParts().nextTrackButton->Interactable(); }));
    screen->GetParts().nextTrackButton->onClick.Invoke();
    screen = WaitForPlaying(third);
    ASSERT_NE(screen, nullptr);
    EXPECT_NEAR(Player().PlaybackPosition(), 30.0f, 1.0f);
    ASSERT_TRUE(run->WaitUntil([&] { return !ProgressPosts(second).empty(); }));
    EXPECT_NE(ProgressPosts(second).back()["query"].dump().find("current_position"), std::string::npos);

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
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(updates, ProgressPosts(second).size() + ProgressPosts(third).size());
}

TEST_F(AudioPlayerTest, AFailedUploadIsLoggedWithItsReasonAndOpensNoPopup)
{
    const int first = EpisodeId(0);
    Open(first);
    Media::AudioPlayerScreen* screen = WaitForPlaying(first);
    ASSERT_NE(screen, nullptr);
    backEnd.AddFault({{"path", EpisodePath(first, "/progress")}, {"method", "POST"}, {"status", 500}});
    screen->CloseScreen(false);
    ASSERT_TRUE(run->WaitUntil([&] { return !log.EntriesWith("Unable to send the listening progress").empty(); }));
    const std::string line = log.EntriesWith("Unable to send the listening progress").front();
    EXPECT_NE(line.find("AudioPlayerScreen"), std::string::npos) << line;
    EXPECT_NE(line.find("500"), std::string::npos) << line;
    run->loop.RunFrames(2);
    EXPECT_EQ(Screens().FindScreen<FailedRequestPopup>(), nullptr);
}

} // namespace
} // namespace Orvane::E2e
