/*
 * Drives a VideoScreenManager through a rig that plays the server, the player, the account storage
 * and the frame loop, so each outcome is scripted. Most tests build a playlist, make an element
 * current with Watch or OnVideoChanged, trigger an action, run frames or answer the pending
 * request, then look at the manager, the player or the storage. Requests are found by a part of
 * their URL. An answer must follow the call that sends its request, and checks on the result must
 * follow the answer. Log lines pile up across builds and rigs, so tests clear them before the step
 * they measure.
 */
#include "src/media/video/VideoScreenManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/series/IToonReadingProgressHandler.h"
#include "tests/doubles/VideoScreenDouble.h"

namespace Orvane::Media {
namespace {

using nlohmann::json;
using Orvane::Testing::ErrorLines;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Rig = Testing::VideoModelRig;

// Keeps only the manager's own channel, so exact counts of its lines are not upset by errors
// logged elsewhere.
std::vector<std::string> ModelErrors(const ErrorLines& errors)
{
    return errors.On(std::string(VideoScreenManager::LogChannel));
}

// Members are constructed in declaration order and destroyed in reverse, so the error capture
// exists before the rig and outlives it.
class VideoScreenManagerTest : public ::testing::Test {
protected:
    // Folds "nothing recorded" into 0, which cannot be mistaken for an episode here because the
    // ids in these tests start at 101.
    int SavedEpisode(int toonId)
    {
        int episodeId = 0;
        return StorageSystem::AccountSpecificStorageExtensions::TryGetCurrentReadEpisodeId(rig.accountStorage, toonId,
                                                                                           episodeId)
                   ? episodeId
                   : 0;
    }
    // Valid only after an event was recorded, since back() on an empty vector is undefined.
    const Testing::ProgressEventsRecord::Event& LastEvent() const { return rig.progress.events.back(); }
    // A missing key throws from at() and fails the test, while a null value comes back as -1,
    // which no test expects.
    static float FloatOf(const Testing::ProgressEventsRecord::Event& event, const std::string& key)
    {
        const float* value = event.parameters.at(key).Get<float>();
        return value ? *value : -1.0f;
    }

    ErrorLines errors;
    Rig rig;
};

TEST_F(VideoScreenManagerTest, ANewAccountsChoicesFollowTheAppLanguageAndTheSpeedIsNormalUntilChosen)
{
    EXPECT_EQ(rig.manager->DefaultAudioLanguage(), "en");
    EXPECT_EQ(rig.manager->DefaultSubtitlesLanguage(), std::nullopt);
    EXPECT_EQ(rig.manager->UserSelectedTextTrackLanguage(), std::nullopt);
    EXPECT_EQ(rig.manager->DefaultQualitySettings(), 0);
    EXPECT_EQ(rig.manager->PlaybackSpeedUserSetting(), 1.0f);
    rig.manager->SetPlaybackSpeedUserSetting(1.5f);
    EXPECT_EQ(rig.manager->PlaybackSpeedUserSetting(), 1.5f);

    // The choices are the account's record: a second model reads them back.
    rig.manager->SetUserSelectedTextTrackLanguage("toggle_off");
    // Replaces the manager over the same account storage, so whatever survives this line must have
    // been read from the record and not from the old object.
    rig.BuildManager();
    EXPECT_EQ(rig.manager->UserSelectedTextTrackLanguage(), "toggle_off");
    EXPECT_EQ(rig.manager->PlaybackSpeedUserSetting(), 1.0f) << "the speed lasts for the run only";
}

TEST_F(VideoScreenManagerTest, TheBuildListsEveryEpisodeWithMediaAndLoadsOnlyTheAskedEpisodesVideo)
{
    rig.access.data = Testing::AccessDouble::Open({101, 102, 103});
    // The task needs two answers to finish: the episode page, then the video of episode 102.
    Platform::Task<bool> building = rig.manager->CacheToonVideos(Rig::Toon(), 102, {});
    rig.loop().RunFrames(2);
    // Pending gives an index into the client's calls, or -1 when nothing matches. The check has to
    // stop the test here, because -1 cast to size_t would index far outside the calls.
    ASSERT_GE(rig.Pending("/v2/toons/21/episodes?"), 0);
    EXPECT_THAT(rig.client.calls[static_cast<std::size_t>(rig.Pending("/v2/toons/21/episodes?"))].url,
                HasSubstr("include=media"));
    EXPECT_EQ(rig.Count("/progress"), 1) << "the progress cache is warmed, not awaited";
    rig.Answer("/v2/toons/21/episodes?", 200, Rig::EpisodesPage({101, 102, 103}));
    EXPECT_EQ(rig.Count("/video"), 1);
    // Equal indices show that the single video request is the one for episode 102, although the
    // page lists three episodes.
    EXPECT_EQ(rig.Pending("/v2/toons/21/episodes/102/video"), rig.Pending("/video"));
    // The 5 is the saved position, which comes back from GetCurrentVideoProgress below.
    rig.Answer("/video", 200, Rig::Video(json{{"en", "English"}}, json::object(), 5));
    ASSERT_TRUE(building.IsCompleted());
    EXPECT_TRUE(building.GetResult());
    EXPECT_THAT(rig.access.fetches, ElementsAre("21"));

    const auto& playlist = rig.manager->GetPlaylist();
    ASSERT_TRUE(playlist);
    ASSERT_EQ(playlist->size(), 3u);
    // Elements keep the page's order, 101, 102, 103, so only index 1, the asked episode, carries a
    // video.
    EXPECT_EQ((*playlist)[0]->videoResource, nullptr);
    EXPECT_NE((*playlist)[1]->videoResource, nullptr);
    EXPECT_EQ((*playlist)[2]->episodeResource->toon, rig.manager->CurrentToon());
    EXPECT_EQ(rig.manager->CurrentPlaylistElement(), nullptr) << "the screen picks the first element";

    rig.manager->OnVideoChanged(1);
    Platform::Task<int> position = rig.manager->GetCurrentVideoProgress({});
    // Completed without running a frame or answering a request.
    ASSERT_TRUE(position.IsCompleted());
    EXPECT_EQ(position.GetResult(), 5);
    EXPECT_EQ(rig.Count("/video"), 1) << "the loaded video serves the saved position";
}

TEST_F(VideoScreenManagerTest, AFailedBuildKeepsThePreviousPlaylist)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string message;
    };
    const Case cases[] = {
        {"server error", 500, "down", "Get video toons request is failed! Reason: "},
        {"not JSON", 200, "<html>", "Get video toons request is failed! Reason: "},
        {"no episode", 200, Rig::EpisodesPage({}), "Toon 21 doesn't have any video episode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a good playlist of two episodes, so a size of 2 after the failed
        // build means the old list was kept.
        ASSERT_TRUE(rig.Build(101, Rig::Video(std::nullopt), {101, 102}));
        errors.Clear();
        Platform::Task<bool> building = rig.manager->CacheToonVideos(Rig::Toon(), 101, {});
        rig.loop().RunFrames(2);
        rig.Answer("/v2/toons/21/episodes?", c.status, c.body);
        // These failures end the task with false and do not fault it, unlike a failed video
        // request.
        ASSERT_TRUE(building.IsCompleted());
        EXPECT_FALSE(building.GetResult());
        // Asserted, because the next line reads element 0.
        ASSERT_EQ(ModelErrors(errors).size(), 1u);
        EXPECT_THAT(ModelErrors(errors)[0], HasSubstr(c.message));
        ASSERT_TRUE(rig.manager->GetPlaylist());
        EXPECT_EQ(rig.manager->GetPlaylist()->size(), 2u);
    }
}

TEST_F(VideoScreenManagerTest, AVideoErrorReachesTheCallerAndAPaymentRequiredClosesTheVideoScreen)
{
    // Another error: logged and thrown to the builder.
    Platform::Task<bool> building = rig.manager->CacheToonVideos(Rig::Toon(), 101, {});
    rig.loop().RunFrames(2);
    rig.Answer("/v2/toons/21/episodes?", 200, Rig::EpisodesPage({101, 102}));
    rig.Answer("/video", 500, "broken");
    ASSERT_TRUE(building.IsFaulted());
    EXPECT_THAT(ModelErrors(errors), ElementsAre(HasSubstr("Get video resource request is failed! Reason: ")));

    // 402: the open player closes and the element comes without its video.
    Platform::Scene scene{rig.loop()};
    auto& screen = scene.CreateNode("Video").AddComponent<Testing::VideoScreenDouble>();
    // The rig's screen list holds a plain pointer, so the handler below empties it when the screen
    // closes.
    rig.screens.screens.push_back(&screen);
    int closes = 0;
    screen.OnClose().Add([&] {
        ++closes;
        rig.screens.screens.clear();
    });
    // Drops the line of the 500 above, so that the final check speaks for the 402 alone.
    errors.Clear();
    building = rig.manager->CacheToonVideos(Rig::Toon(), 101, {});
    rig.loop().RunFrames(2);
    rig.Answer("/v2/toons/21/episodes?", 200, Rig::EpisodesPage({101, 102}));
    rig.Answer("/video", 402, "pay");
    // Gives the closing of the screen and the rest of the build frames to run in.
    rig.loop().RunFrames(3);
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(building.IsCompleted());
    // A 402 does not fail the build: the playlist is replaced, and episode 101 is listed with a
    // null video.
    EXPECT_TRUE(building.GetResult());
    EXPECT_EQ((*rig.manager->GetPlaylist())[0]->videoResource, nullptr);
    EXPECT_TRUE(ModelErrors(errors).empty());
}

TEST_F(VideoScreenManagerTest, VideoRequestsGoOneAtATimeAndTheSecondSharesTheFirstsFailure)
{
    for (const bool firstFails : {false, true}) {
        SCOPED_TRACE(firstFails ? "first fails" : "first succeeds");
        // Forgets the calls of the previous pass, so the counts below start from zero.
        rig.client.calls.clear();
        auto first = rig.manager->LoadVideoResource(21, 101, {});
        auto second = rig.manager->LoadVideoResource(21, 102, {});
        rig.loop().RunFrames(2);
        EXPECT_EQ(rig.Count("/video"), 1) << "the second waits for the first's answer";
        rig.Answer("/episodes/101/video", firstFails ? 500 : 200, Rig::Video(std::nullopt));
        if (firstFails) {
            EXPECT_TRUE(first.IsFaulted());
            // The second request is never sent: its task faults with the first one's error, and
            // the count of video calls stays at 1.
            EXPECT_TRUE(second.IsFaulted());
            EXPECT_EQ(rig.Count("/video"), 1);
            continue;
        }
        // Only the first answer releases the second request.
        EXPECT_EQ(rig.Count("/episodes/102/video"), 1);
        rig.Answer("/episodes/102/video", 200, Rig::Video(std::nullopt));
        EXPECT_TRUE(second.IsCompletedSuccessfully());
    }
}

TEST_F(VideoScreenManagerTest, MakingAnElementCurrentDropsThePreviousVideoAndIgnoresIndicesOutside)
{
    ASSERT_TRUE(rig.Build(101, Rig::Video(std::nullopt)));
    int changes = 0;
    auto subscription = rig.manager->OnVideoHasChanged().Subscribe([&] { ++changes; });
    rig.manager->OnVideoChanged(0);
    // Kept so that the element's video can still be inspected after another element has become
    // current.
    const auto first = rig.manager->CurrentPlaylistElement();
    // Valid indices run from 0 to 2 for three episodes, so -1 and 3 are the nearest ones outside.
    // They leave the element as it is and raise no change.
    for (const int outside : {-1, 3}) {
        rig.manager->OnVideoChanged(outside);
        EXPECT_EQ(rig.manager->CurrentPlaylistElement(), first);
    }
    EXPECT_EQ(changes, 1);
    rig.manager->OnVideoChanged(2);
    // Leaving an element releases its video, so coming back to it means loading the video again.
    EXPECT_EQ(first->videoResource, nullptr);
    EXPECT_EQ(rig.manager->CurrentIndex(), 2);

    int number = 0;
    // The out value is -1 when there is no neighbour, and otherwise the neighbour's episode
    // number: at index 2 the previous element is index 1, which is episode 2.
    EXPECT_FALSE(rig.manager->HasNextEpisode(number));
    EXPECT_EQ(number, -1);
    EXPECT_TRUE(rig.manager->HasPreviousEpisode(number));
    EXPECT_EQ(number, 2);
    rig.manager->OnVideoChanged(0);
    EXPECT_FALSE(rig.manager->HasPreviousEpisode(number));
    EXPECT_EQ(number, -1);
    EXPECT_EQ(rig.manager->GetEpisodeTitle(), "Episode 1");
    EXPECT_EQ(rig.manager->GetToonTitle(), "Night Shift");
}

TEST_F(VideoScreenManagerTest, APositionIsUploadedAfterItsEventAndRecordedAsLastWatched)
{
    ASSERT_TRUE(rig.Build(101, Rig::Video(std::nullopt)));
    // Element 0 is current, with a length of 10 s and the player at 7 s.
    rig.Watch(0, 10.0, 7.0);
    // One object is both an open screen and a progress handler, so the manager can reach the
    // handler through the list of screens.
    struct Refresher final : Testing::VideoScreenDouble, Series::IToonReadingProgressHandler {
        void RequestRefreshReadingProgress() override { ++refreshes; }
        int refreshes = 0;
    } seriesPage;
    rig.screens.screens.push_back(&seriesPage);

    // Position 0 is not worth keeping: neither an event nor an upload follows.
    rig.manager->SetCurrentVideoProgress(0, 3.5f);
    EXPECT_TRUE(rig.progress.events.empty());
    EXPECT_EQ(rig.Count("current_position"), 0);

    rig.manager->SetCurrentVideoProgress(7, 3.5f);
    ASSERT_EQ(rig.progress.events.size(), 1u);
    EXPECT_EQ(LastEvent().uploadsBefore, 0) << "the event goes before the upload";
    // The share is the position over the length: 7 / 10 = 0.7. The reading time is passed through
    // unchanged.
    EXPECT_FLOAT_EQ(FloatOf(LastEvent(), "progress"), 0.7f);
    EXPECT_FLOAT_EQ(FloatOf(LastEvent(), "reading_time_sec"), 3.5f);
    EXPECT_EQ(rig.Pending("/v2/toons/21/episodes/101/progress?current_position=7"), rig.Pending("current_position"));
    // The episode is recorded and the page refreshed once the upload is answered.
    rig.Answer("current_position", 200, "");
    EXPECT_EQ(SavedEpisode(21), 101);
    EXPECT_EQ(seriesPage.refreshes, 1);

    // A position past the end goes as the length.
    rig.manager->SetCurrentVideoProgress(25, 1.0f);
    EXPECT_GE(rig.Pending("/episodes/101/progress?current_position=10"), 0);
}

TEST_F(VideoScreenManagerTest, AnUploadDropsTheCachedProgress)
{
    ASSERT_TRUE(rig.Build(101, Rig::Video(std::nullopt)));
    // Fills the cache first. Without this the later read would send a request anyway and the test
    // would prove nothing.
    rig.CacheProgress(101, false);
    rig.Watch(0);
    rig.manager->SetCurrentVideoProgress(4, 1.0f);
    rig.Answer("current_position", 200, "");
    const int before = rig.Count("/v2/toons/21/progress");
    // A cached value would answer this read silently, so one more request shows that the upload
    // dropped it.
    rig.readingProgress.GetReadingProgressAsync(21).Forget();
    EXPECT_EQ(rig.Count("/v2/toons/21/progress"), before + 1);
}

TEST_F(VideoScreenManagerTest, UploadFailuresAreNotRetriedAndOnlyOthersThanPaymentRequiredAreLogged)
{
    ASSERT_TRUE(rig.Build(101, Rig::Video(std::nullopt)));
    rig.Watch(0);
    for (const int status : {402, 500}) {
        SCOPED_TRACE(status);
        errors.Clear();
        rig.manager->SetCurrentVideoProgress(4, 1.0f);
        rig.Answer("current_position", status, "refused");
        // Leaves several frames in which a retry would show up as a new pending call.
        rig.loop().RunFrames(5);
        EXPECT_EQ(rig.Pending("current_position"), -1) << "no retry";
        // A refused upload must not mark the episode as last watched.
        EXPECT_EQ(SavedEpisode(21), 0);
        if (status == 402) {
            EXPECT_TRUE(ModelErrors(errors).empty());
        } else {
            // The text after "message = " is the body of the answer.
            EXPECT_THAT(ModelErrors(errors), ElementsAre("Update progress exception, message = refused"));
        }
    }
    errors.Clear();
    rig.manager->OnVideoScreenClosed();
    // A fresh manager has no current element and so no video, which is logged instead of sent. The
    // fixture's capture sees the lines of this rig as well.
    Rig other;
    other.manager->SetCurrentVideoProgress(4, 1.0f);
    EXPECT_THAT(ModelErrors(errors), ElementsAre("Saving current video progress error video resource is null "));
}

TEST_F(VideoScreenManagerTest, AnUploadFinishingAfterASwitchRecordsTheRightEpisode)
{
    // Within the show: the episode current when the upload ends.
    ASSERT_TRUE(rig.Build(101, Rig::Video(std::nullopt)));
    rig.Watch(0);
    rig.manager->SetCurrentVideoProgress(4, 1.0f);
    // The upload for 101 is still in flight here. Its answer then records 102, because the episode
    // is read when the upload ends and not when it starts.
    rig.manager->OnVideoChanged(1);
    rig.Answer("current_position", 200, "");
    EXPECT_EQ(SavedEpisode(21), 102);

    // Another show meanwhile: the first show keeps the episode it sent.
    rig.manager->SetCurrentVideoProgress(4, 1.0f);
    auto other = std::make_shared<Protocol::ToonResource>();
    other->id = 22;
    // Episode 0 matches nothing on the page, so no video is requested and the episode answer alone
    // completes the build.
    Platform::Task<bool> building = rig.manager->CacheToonVideos(other, 0, {});
    rig.loop().RunFrames(2);
    rig.Answer("/v2/toons/22/episodes?", 200, Rig::EpisodesPage({201}));
    ASSERT_TRUE(building.IsCompleted());
    rig.manager->OnVideoChanged(0);
    // The late answer belongs to show 21. It must neither change that show's record to 201 nor
    // create one for show 22.
    rig.Answer("/v2/toons/21/episodes/102/progress", 200, "");
    EXPECT_EQ(SavedEpisode(21), 102);
    EXPECT_EQ(SavedEpisode(22), 0);
}

TEST_F(VideoScreenManagerTest, TheCompletionDateGoesOnceAtTheEndOfAnUnfinishedEpisode)
{
    // The stored flag, the player's position and the state of the viewing together decide whether
    // the date is sent.
    struct Case {
        const char* name;
        std::optional<bool> storedFinished; // none: the progress is not at hand
        double position;
        bool cancelled;
        bool expected;
    };
    // With a length of 10 s, 9.8 counts as the end and 9.6 does not, so the limit lies between 96%
    // and 98%. A stored progress that is unknown is treated as a reason to leave the date out.
    const Case cases[] = {
        {"unfinished at the end", false, 9.8, false, true}, {"unfinished before the end", false, 9.6, false, false},
        {"already finished", true, 9.8, false, false},      {"progress not at hand", std::nullopt, 9.8, false, false},
        {"viewing cancelled", false, 9.8, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig local;
        ASSERT_TRUE(local.Build(101, Rig::Video(std::nullopt)));
        if (c.storedFinished)
            local.CacheProgress(101, *c.storedFinished);
        local.Watch(0, 10.0, c.position);
        // Cancelling withholds only the date; the event itself is still sent, as the count below
        // requires.
        if (c.cancelled)
            local.manager->RequestCancel();
        // The same 9 is passed in every case, so the end is judged by the player's own position
        // and not by this argument.
        local.manager->SetCurrentVideoProgress(9, 1.0f);
        ASSERT_EQ(local.progress.events.size(), 1u);
        EXPECT_EQ(local.progress.events[0].parameters.contains("complete_date"), c.expected);
        if (!c.expected)
            continue;
        EXPECT_EQ(*local.progress.events[0].parameters.at("complete_date").Get<std::string>(),
                  "2024-03-05 07:08:09 UTC");
        local.manager->SetCurrentVideoProgress(9, 1.0f);
        EXPECT_FALSE(local.progress.events.back().parameters.contains("complete_date")) << "once per element";
        // Choosing the index that is already current still counts as a change and rearms the date.
        local.manager->OnVideoChanged(0);
        local.player.SeekFast(c.position);
        local.manager->SetCurrentVideoProgress(9, 1.0f);
        EXPECT_TRUE(local.progress.events.back().parameters.contains("complete_date")) << "again after a change";
    }
}

TEST_F(VideoScreenManagerTest, TheProgressNotAtHandIsAskedForAndServesALaterEvent)
{
    ASSERT_TRUE(rig.Build(101, Rig::Video(std::nullopt)));
    // Fails the progress request that the build sent to warm the cache, so the first event finds
    // nothing stored.
    rig.Answer("/v2/toons/21/progress", 500, "down");
    rig.Watch(0, 10.0, 9.9);
    rig.manager->SetCurrentVideoProgress(9, 1.0f);
    EXPECT_FALSE(LastEvent().parameters.contains("complete_date"));
    // Can be answered only because the event above asked for the progress again. The entry has no
    // finished flag and is read as unfinished.
    rig.Answer("/v2/toons/21/progress", 200, json{{"episode_progress", {{{"episode_id", 101}}}}}.dump());
    rig.manager->SetCurrentVideoProgress(9, 1.0f);
    EXPECT_TRUE(LastEvent().parameters.contains("complete_date"));
}

// A player with the fixture's tracks, showing episode 101 of a video with the given maps.
class VideoTracksTest : public ::testing::Test {
protected:
    // Takes the rig as an argument because tests create their own, some with another app language.
    // A failed assertion in here leaves only this function, not the calling test.
    void Show(Rig& rig, std::optional<json> audio, json subtitles = json{{"en", "x"}, {"ru", "x"}})
    {
        ASSERT_TRUE(rig.Build(101, Rig::Video(std::move(audio), std::move(subtitles))));
        // Audio is matched by the track's name, the value in the video's map, while subtitles are
        // matched by language code, the key.
        rig.player.audioTracks = {{"English", "en"}, {"Русский", "ru"}, {"Deutsch", "de"}};
        rig.player.textTracks = {{"en"}, {"ru"}, {"EN-gb"}};
        rig.Watch(0);
        // The element's video came with the build; making it current again would drop it.
        rig.player.SetActiveAudioTrack(2);
        rig.player.SetActiveTextTrack(std::nullopt);
    }
    static std::optional<std::string> ActiveAudio(Rig& rig)
    {
        const auto active = rig.player.ActiveAudioTrack();
        return active ? std::optional(rig.player.audioTracks[*active].name) : std::nullopt;
    }
    static std::optional<std::string> ActiveText(Rig& rig)
    {
        const auto active = rig.player.ActiveTextTrack();
        return active ? std::optional(rig.player.textTracks[*active].language) : std::nullopt;
    }
    ErrorLines errors;
};

TEST_F(VideoTracksTest, TheAudioLanguageFallsBackToEnglishThenToTheFirstKey)
{
    struct Case {
        const char* name;
        Platform::SystemLanguage appLanguage;
        json audio;
        std::optional<std::string> expected;
        std::string message;
    };
    // The map is sorted by key, so "de" comes before "en"; getting "English" there proves that
    // English is tried before the first key. In the last three cases "Deutsch" is simply the track
    // Show left active.
    const Case cases[] = {
        {"app language present", Platform::SystemLanguage::Russian, json{{"en", "English"}, {"ru", "Русский"}},
         "Русский", ""},
        {"app language missing", Platform::SystemLanguage::Russian, json{{"en", "English"}, {"de", "Deutsch"}},
         "English", ""},
        {"no English either", Platform::SystemLanguage::Russian, json{{"de", "Deutsch"}, {"fr", "Francais"}}, "Deutsch",
         ""},
        {"track the player lacks", Platform::SystemLanguage::English, json{{"en", "Klingon"}}, "Deutsch", ""},
        {"blank first key", Platform::SystemLanguage::Russian, json{{" ", "English"}}, "Deutsch",
         "Unable to find first available audio language!"},
        {"upper-case first key", Platform::SystemLanguage::Russian, json{{"DE", "Deutsch"}}, "Deutsch",
         "First available audio language: 'DE' is not supported in this track!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.Clear();
        Rig rig(c.appLanguage);
        Show(rig, c.audio);
        rig.manager->ApplyAllUserSettingsToCurrentPlayer();
        EXPECT_EQ(ActiveAudio(rig), c.expected);
        if (c.message.empty()) {
            EXPECT_TRUE(ModelErrors(errors).empty());
        } else {
            EXPECT_THAT(ModelErrors(errors), ElementsAre(c.message));
        }
    }
}

TEST_F(VideoTracksTest, SubtitlesFollowTheChoiceOrTheAppLanguageWithTheExactCase)
{
    struct Case {
        const char* name;
        std::optional<std::string> picked;
        json subtitles;
        std::optional<std::string> expected;
    };
    // "ru-before" is a marker and not a language: it stands for the Russian track activated before
    // the settings are applied, which must stay. "en-gb" ends that way because the player's track
    // is "EN-gb" and case counts.
    const Case cases[] = {
        {"app language", std::nullopt, json{{"en", "x"}}, "en"},
        {"picked", "ru", json{{"en", "x"}, {"ru", "x"}}, "ru"},
        {"switched off", "toggle_off", json{{"en", "x"}}, std::nullopt},
        {"language the video lacks", "ru", json{{"en", "x"}}, "ru-before"},
        {"track differing in case", "en-gb", json{{"en-gb", "x"}}, "ru-before"},
        {"video without subtitles", "ru", json::object(), "ru-before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Show(rig, json{{"en", "English"}}, c.subtitles);
        // Index 1 is "ru", the track the marker refers to.
        rig.player.SetActiveTextTrack(1);
        rig.manager->SetUserSelectedTextTrackLanguage(c.picked);
        rig.manager->ApplyAllUserSettingsToCurrentPlayer();
        EXPECT_EQ(ActiveText(rig), c.expected == "ru-before" ? std::optional<std::string>("ru") : c.expected);
    }
}

TEST_F(VideoTracksTest, SubtitlesSwitchedOffStayOffWhateverTheAppLanguage)
{
    for (const Platform::SystemLanguage language :
         {Platform::SystemLanguage::English, Platform::SystemLanguage::Russian}) {
        Rig rig(language);
        Show(rig, json{{"en", "English"}});
        // Starts with a track showing, so that switching off is a real change.
        rig.player.SetActiveTextTrack(0);
        rig.manager->SetUserSelectedTextTrackLanguage("toggle_off");
        rig.manager->ApplyAllUserSettingsToCurrentPlayer();
        EXPECT_EQ(ActiveText(rig), std::nullopt);
        // A language change applies the settings again, and this must not bring the subtitles
        // back.
        rig.localization->OnLanguageChanged().Invoke("ru");
        EXPECT_EQ(ActiveText(rig), std::nullopt);
    }
}

TEST_F(VideoTracksTest, NothingChangesForAVideoWithoutLanguagesOrAPlayerNotLoaded)
{
    Rig rig;
    Show(rig, std::nullopt);
    rig.manager->ApplyAllUserSettingsToCurrentPlayer();
    // Both tracks stay as Show set them, with the audio on its third track and no subtitles.
    EXPECT_EQ(ActiveAudio(rig), "Deutsch");
    EXPECT_EQ(ActiveText(rig), std::nullopt);

    // This player was never loaded, and its call list stays empty: even the chosen speed of 2 is
    // not sent to it.
    Platform::FakeMediaPlayer unloaded{rig.loop()};
    rig.manager->SetCurrentPlayer(&unloaded);
    rig.manager->SetPlaybackSpeedUserSetting(2.0f);
    rig.manager->ApplyAllUserSettingsToCurrentPlayer();
    EXPECT_TRUE(unloaded.calls.empty());
}

TEST_F(VideoTracksTest, TheSpeedIsAppliedAtEveryStartOnceChosen)
{
    Rig rig;
    Show(rig, json{{"en", "English"}});
    // A rate left on the player is reset to 1, the speed of a viewer who has not chosen one.
    rig.player.SetPlaybackRate(2.0);
    rig.manager->ApplyAllUserSettingsToCurrentPlayer();
    EXPECT_EQ(rig.player.PlaybackRate(), 1.0);
    rig.manager->SetPlaybackSpeedUserSetting(1.25f);
    rig.manager->ApplyAllUserSettingsToCurrentPlayer();
    // 1.25 is exact in binary, so the float setting equals the player's double without a
    // tolerance.
    EXPECT_EQ(rig.player.PlaybackRate(), 1.25);
}

TEST_F(VideoTracksTest, TheAppLanguageMovesTheAudioUntilTheViewerPicksOne)
{
    Rig rig;
    Show(rig, json{{"en", "English"}, {"ru", "Русский"}});
    // The code arrives in upper case and is stored as "ru", ready to match the map's keys.
    rig.localization->OnLanguageChanged().Invoke("RU");
    EXPECT_EQ(rig.manager->DefaultAudioLanguage(), "ru");
    EXPECT_EQ(rig.manager->DefaultSubtitlesLanguage(), "ru");
    EXPECT_EQ(ActiveAudio(rig), "Русский");
    EXPECT_EQ(ActiveText(rig), "ru");

    // From here the audio language is pinned to the viewer's choice, while the subtitle default
    // still follows the app.
    rig.manager->SetUserSelectedAudioLanguageSelected("ru");
    rig.localization->OnLanguageChanged().Invoke("en");
    EXPECT_EQ(rig.manager->DefaultAudioLanguage(), "ru");
    EXPECT_EQ(rig.manager->DefaultSubtitlesLanguage(), "en");
    // A blank code is ignored and the previous default stays.
    rig.localization->OnLanguageChanged().Invoke(" ");
    EXPECT_EQ(rig.manager->DefaultSubtitlesLanguage(), "en");
}

TEST_F(VideoScreenManagerTest, PlayersAreListedOnceAndEachGetsTheRemoteBufferSizes)
{
    Platform::FakeMediaPlayer second{rig.loop()};
    rig.manager->AddPlayer(&rig.player);
    rig.manager->AddPlayer(&second);
    // Repeats and null are dropped, so four calls leave two players.
    rig.manager->AddPlayer(&rig.player);
    rig.manager->AddPlayer(nullptr);
    EXPECT_EQ(rig.manager->Players().size(), 2u);
    EXPECT_EQ(second.Options(), (Platform::MediaPlayerOptions{0, 15000, 50000, 2500, 5000}));
    int changes = 0;
    auto subscription = rig.manager->OnVideoPlayerChanged().Subscribe([&] { ++changes; });
    rig.manager->SetCurrentPlayer(&second);
    // Setting the player that is already current raises no second change.
    rig.manager->SetCurrentPlayer(&second);
    EXPECT_EQ(changes, 1);
    rig.manager->ResetPlayers();
    EXPECT_TRUE(rig.manager->Players().empty());
}

TEST_F(VideoScreenManagerTest, TheShowIsFetchedWithItsEpisodesAndNextShowAndAFailureIsLogged)
{
    auto fetching = rig.manager->GetToonById(21, {});
    EXPECT_THAT(rig.client.calls.back().url, HasSubstr("include=media,episodes,nextToon,nextToon.media"));
    rig.Answer("/v2/toons/toons/21", 200, json{{"data", {{"id", 21}, {"title", "Night Shift"}}}}.dump());
    ASSERT_TRUE(fetching.IsCompletedSuccessfully());
    EXPECT_EQ(fetching.GetResult()->title, "Night Shift");

    fetching = rig.manager->GetToonById(21, {});
    rig.Answer("/v2/toons/toons/21", 404, "gone");
    EXPECT_TRUE(fetching.IsFaulted());
    // The body of the answer is quoted between angle brackets, and the caller gets the fault as
    // well as the log line.
    EXPECT_THAT(ModelErrors(errors), ElementsAre("Unable to get toonResource by id21 Reason: <gone>"));
}

TEST_F(VideoScreenManagerTest, AccessFollowsTheManagersUpdatesAndTheViewingIsNeededToLoadByIndex)
{
    ASSERT_TRUE(rig.Build(101, Rig::Video(std::nullopt)));
    // Index 2 is the last of the three episodes; index 3 has no element and so no access.
    EXPECT_TRUE(rig.manager->HasEpisodeAccess(2));
    EXPECT_FALSE(rig.manager->HasEpisodeAccess(3));
    // The update replaces the access data of the current show, leaving only episode 101 open.
    rig.access.OnToonAccessDataUpdated().Invoke(21, Testing::AccessDouble::Open({101}));
    EXPECT_FALSE(rig.manager->HasEpisodeAccess(2));
    // Applied by mistake, this would open episode 103, which is index 2.
    rig.access.OnToonAccessDataUpdated().Invoke(22, Testing::AccessDouble::Open({103}));
    EXPECT_FALSE(rig.manager->HasEpisodeAccess(2)) << "another show's update";

    // A change of subscription fetches the access of the current show again, without forcing it.
    rig.subscriptions.Change("premium");
    EXPECT_EQ(rig.access.fetches.back(), "21");
    auto forcing = rig.manager->ForceUpdateToonAccess();
    EXPECT_EQ(rig.access.fetches.back(), "21 forced");
    EXPECT_TRUE(forcing.IsCompletedSuccessfully());

    // Loading by index depends on the open viewing, so after the cancel the task faults.
    rig.manager->RequestCancel();
    EXPECT_TRUE(rig.manager->LoadVideoResource(1).IsFaulted()) << "no viewing is open";
}

} // namespace
} // namespace Orvane::Media
