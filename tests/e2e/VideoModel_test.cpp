/*
 * Tests the playback model without opening its screen. The fixture signs in, takes the model from
 * the app's tables and reads the show's episode ids straight from the back end. A test then calls
 * Build, which fetches the title and caches its videos, and OnVideoChanged, which picks the
 * current one by playlist index; PlayerAt adds a real player where a position or tracks are
 * needed. What the model did is read from the back end's request log, the flushed analytics file
 * and the account's storage.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/MpvCore.h"
#include "platform/media/MpvMediaPlayer.h"
#include "platform/net/HttpClient.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/media/video/VideoScreenManager.h"

namespace Orvane::E2e {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

constexpr int ShowId = 21;

// The playback model from the app's own tables, against the development back end's show and the
// real player on its HLS fixture.
class VideoModelTest : public E2eTest {
protected:
    void SetUp() override
    {
        // Chosen before any player is made; mpv's null output needs no sound device.
        Platform::MpvCore::SetAudioOutput("null");
        AppStart& app = StartSignedIn();
        // Used for the calls the tests make to the back end themselves, past the app.
        token = *app.Auth().Token();
        model = &app.Managers()->Resolve<Media::VideoScreenManager>();
        // The order of the answer is kept, as the tests use the same index here and in the model's
        // playlist.
        const json show = backEnd.GetJson("/api/v2/toons/toons/21?include=episodes", token);
        for (const json& episode : show["data"]["episodes"])
            episodeIds.push_back(episode["id"].get<int>());
        // The tests use indexes 0 to 2. A fatal failure in SetUp makes GoogleTest skip the test
        // body, so the indexing there needs no further check.
        ASSERT_GE(episodeIds.size(), 3u);
    }
    void TearDown() override
    {
        // The player was given a pointer to the run's HttpClient, so it has to go before the base
        // tears the run down.
        player.reset();
        E2eTest::TearDown();
    }
    std::string VideoPath(int episodeId) const
    {
        return "/api/v2/toons/21/episodes/" + std::to_string(episodeId) + "/video";
    }
    template <class T>
    bool Finish(const Platform::Task<T>& task)
    {
        // A task that failed is completed too. Callers that need a result check for success before
        // they read it.
        return run->WaitUntil([&] { return task.IsCompleted(); });
    }
    bool Build(int episodeId)
    {
        auto fetching = model->GetToonById(ShowId, {});
        // The result may be read only after success, so a failed fetch ends the build here.
        if (!Finish(fetching) || !fetching.IsCompletedSuccessfully())
            return false;
        auto building = model->CacheToonVideos(fetching.GetResult(), episodeId, {});
        // True only if the task ended well and the model itself reported success.
        return Finish(building) && building.IsCompletedSuccessfully() && building.GetResult();
    }
    // The real player paused at `seconds` of the first episode's stream, current in the model.
    bool PlayerAt(double seconds)
    {
        player = std::make_unique<Platform::MpvMediaPlayer>(&run->Get<Platform::HttpClient>());
        // A value no seek ends at: against a target of 7 it is 8 away, so the wait below cannot
        // pass before an event has arrived.
        double seekedTo = -1.0;
        // Subscribed before the media is opened, so the end of the seek cannot be missed. The
        // handler writes to a local, and the subscription ends with the function as well.
        Platform::Subscription seeks =
            player->Events().Subscribe([&](Platform::IMediaPlayer& sender, Platform::MediaEvent e) {
                if (e.type == Platform::MediaEventType::FinishedSeeking)
                    seekedTo = sender.Info()->CurrentTime();
            });
        model->AddPlayer(player.get());
        model->SetCurrentPlayer(player.get());
        player->OpenMedia(backEnd.Root() + "/content/video/" + std::to_string(episodeIds[0]) + "/master.m3u8", false);
        // There is no control until the media has got far enough to be driven, and the seek needs
        // one.
        if (!run->WaitUntil([&] { return player->Control() != nullptr; }))
            return false;
        player->Control()->SeekFast(seconds);
        // Compares the time the player reported at the end of its seek, not the one asked for,
        // with a tenth of a second to spare.
        return run->WaitUntil([&] { return std::abs(seekedTo - seconds) < 0.1; });
    }
    std::vector<json> ProgressEvents()
    {
        // Reads the file from its beginning, so the result holds the progress events of the whole
        // run, oldest first.
        std::vector<json> events;
        for (const json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == "progress_update_mobile")
                events.push_back(event["params"]);
        return events;
    }

    std::string token;
    Media::VideoScreenManager* model = nullptr;
    std::vector<int> episodeIds;
    std::unique_ptr<Platform::MpvMediaPlayer> player;
};

TEST_F(VideoModelTest, TheBuildWalksEveryPageLoadsOneVideoAndSerialisesItsDescriptions)
{
    // Stored directly at the back end, so that the model has a position to read back later in the
    // test.
    backEnd.PostJson("/api/v2/toons/21/episodes/" + std::to_string(episodeIds[1]) + "/progress?current_position=5",
                     token);
    // With at least three episodes, pages of two force at least two requests; five episodes would
    // take three.
    backEnd.SetEpisodesPageSize(2);
    backEnd.ClearRequests();
    ASSERT_TRUE(Build(episodeIds[1]));
    const json pages = backEnd.RequestsTo("GET", "/api/v2/toons/21/episodes");
    ASSERT_GE(pages.size(), 2u);
    for (const json& page : pages)
        EXPECT_THAT(page["query"].get<std::string>(), HasSubstr("include=media"));
    EXPECT_EQ(backEnd.RequestsTo("GET", VideoPath(episodeIds[1])).size(), 1u);
    // Only the episode asked for has its description loaded; the others are merely listed.
    EXPECT_EQ(backEnd.RequestsTo("GET", VideoPath(episodeIds[0])).size(), 0u);
    ASSERT_EQ(model->GetPlaylist()->size(), episodeIds.size());

    // Index 1 is the episode whose position was set to 5 above.
    model->OnVideoChanged(1);
    auto position = model->GetCurrentVideoProgress({});
    ASSERT_TRUE(Finish(position));
    EXPECT_EQ(position.GetResult(), 5);

    // Two descriptions asked at once: the second waits for the slow first, and shares its failure.
    for (const int status : {0, 500}) {
        // Status 0 stands for a rule that only delays; 500 delays and fails.
        SCOPED_TRACE(status);
        backEnd.ClearRequests();
        // The rule is used up by the first description asked for. The second would be answered at
        // once, and so overtake the first, if both were sent together.
        json rule = {{"path", "/api/v2/toons/21/episodes/*/video"}, {"delay_ms", 300}, {"times", 1}};
        if (status)
            rule["status"] = status;
        backEnd.AddFault(rule);
        auto first = model->LoadVideoResource(ShowId, episodeIds[0], {});
        auto second = model->LoadVideoResource(ShowId, episodeIds[2], {});
        // Only the second is waited for: that the first is complete by then is part of what is
        // tested.
        ASSERT_TRUE(Finish(second));
        EXPECT_TRUE(first.IsCompleted());
        if (status) {
            EXPECT_TRUE(second.IsFaulted());
            // It failed without a request of its own ever being sent.
            EXPECT_TRUE(backEnd.RequestsTo("GET", VideoPath(episodeIds[2])).empty());
        } else {
            EXPECT_TRUE(second.IsCompletedSuccessfully());
            // The log takes a request once answered: unserialised, the second would come first.
            std::vector<std::string> videos;
            for (const json& request : backEnd.Requests())
                if (request["path"].get<std::string>().ends_with("/video"))
                    videos.push_back(request["path"]);
            EXPECT_EQ(videos, (std::vector<std::string>{VideoPath(episodeIds[0]), VideoPath(episodeIds[2])}));
        }
        backEnd.ClearFaults();
    }
}

TEST_F(VideoModelTest, APositionGoesWithItsEventAndThePlayersTracksFollowTheChoices)
{
    ASSERT_TRUE(Build(episodeIds[0]));
    model->OnVideoChanged(0);
    ASSERT_TRUE(PlayerAt(7.0));
    backEnd.ClearRequests();

    // A position of 0 must leave no trace: the first upload found below carries 7, and there is a
    // single event.
    model->SetCurrentVideoProgress(0, 3.5f);
    model->SetCurrentVideoProgress(7, 3.5f);
    const std::string progressPath = "/api/v2/toons/21/episodes/" + std::to_string(episodeIds[0]) + "/progress";
    ASSERT_TRUE(run->WaitUntil([&] { return !backEnd.RequestsTo("POST", progressPath).empty(); }));
    EXPECT_EQ(backEnd.RequestsTo("POST", progressPath)[0]["query"], "current_position=7");
    const std::vector<json> events = ProgressEvents();
    ASSERT_EQ(events.size(), 1u);
    // 7 s of the 10 s stream, with the length taken from the player. The tolerance covers an
    // inexact seek.
    EXPECT_NEAR(events[0]["progress"].get<double>(), 0.7, 0.02);
    // 3.5 is exact in binary, so it survives the way from float to double unchanged.
    EXPECT_DOUBLE_EQ(events[0]["reading_time_sec"].get<double>(), 3.5);
    EXPECT_EQ(events[0]["episode_id"], std::to_string(episodeIds[0]));
    auto& storage = run->Managers()->Resolve<StorageSystem::AccountSpecificStorage>();
    int lastWatched = 0;
    // The storage may be written some passes after the upload, so it is polled.
    EXPECT_TRUE(run->WaitUntil([&] {
        return StorageSystem::AccountSpecificStorageExtensions::TryGetCurrentReadEpisodeId(storage, ShowId,
                                                                                           lastWatched) &&
               lastWatched == episodeIds[0];
    }));

    // Past the stream's end the position goes as its length.
    model->SetCurrentVideoProgress(25, 1.0f);
    ASSERT_TRUE(run->WaitUntil([&] { return backEnd.RequestsTo("POST", progressPath).size() == 2; }));
    EXPECT_EQ(backEnd.RequestsTo("POST", progressPath)[1]["query"], "current_position=10");

    // Subtitles off, then the viewer's speed at the next start.
    model->SetUserSelectedTextTrackLanguage("toggle_off");
    // A track is switched on first, so that finding none afterwards shows that the viewer's choice
    // was applied.
    player->SetActiveTextTrack(0);
    model->SetPlaybackSpeedUserSetting(1.5f);
    model->ApplyAllUserSettingsToCurrentPlayer();
    // 1.5 is exact in float and double, so plain equality works.
    ASSERT_TRUE(run->WaitUntil([&] { return player->Control()->PlaybackRate() == 1.5; }));
    EXPECT_EQ(player->ActiveTextTrack(), std::nullopt);
    EXPECT_EQ(player->AudioTracks()[*player->ActiveAudioTrack()].name, "English");

    // A 402 for a description closes nothing that is not open and yields no video.
    backEnd.AddFault({{"path", VideoPath(episodeIds[1])}, {"status", 402}, {"times", 1}});
    auto locked = model->LoadVideoResource(ShowId, episodeIds[1], {});
    ASSERT_TRUE(Finish(locked));
    // Unlike the 500 in the test above, a 402 does not fault the task: it ends well, with null as
    // its result.
    ASSERT_TRUE(locked.IsCompletedSuccessfully());
    EXPECT_EQ(locked.GetResult(), nullptr);
}

} // namespace
} // namespace Orvane::E2e
