/*
 * Checks the reading progress cache and the novel text settings against a fake client, account,
 * storage and clock. The progress tests answer requests by call number and then run the loop, so
 * the number of calls shows what was shared, cached or asked again. The settings tests move time
 * by hand and count saves to see when changes are written. Both groups switch the fake user to
 * show that one account's data does not reach the next.
 */
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/ToonReadingProgressService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "platform/runtime/Loop.h"
#include "src/backend/identity/IUserProfile.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/time/ITimeManager.h"
#include "src/reader/ReaderFixtures_testsupport.h"

namespace Orvane::Reader {
namespace {

using Orvane::Testing::ErrorLines;

using Testing::FakeUserProfile;
using Testing::ManualTime;
using Testing::MemoryStorage;

// The service keeps references to the client and the user, so it is declared after them: members
// are destroyed in reverse order, and the loop goes last.
class ProgressServiceTest : public ::testing::Test {
protected:
    // Completes one request with status 200; call numbers start at 0 and run through the whole
    // test. The frames let the service and the tasks waiting on it continue before the test checks
    // them.
    void Answer(std::size_t call, const std::string& body)
    {
        client.Answer(call, 200, body);
        loop.RunFrames(2);
    }
    Platform::Loop loop{Platform::ClockMode::Manual};
    Orvane::Testing::FakeGameClient client;
    FakeUserProfile user;
    ToonReadingProgressService service{client, user};
};

// The second ask comes before any answer, so it has to join the request of the first. Both tasks
// then give the same object, and the event is raised once, not once per asker.
TEST_F(ProgressServiceTest, TwoAskersShareOneRequestAndOneEvent)
{
    int received = 0;
    auto subscription = service.OnReadingProgressReceived().Subscribe(
        [&](int toonId, const ToonReadingProgressService::Progress&) { received += toonId == 7; });
    auto first = service.GetReadingProgressAsync(7);
    auto second = service.GetReadingProgressAsync(7);
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].url, "/v2/toons/7/progress?include=episodeProgress");
    Answer(0, R"({"finished_episode_count": 3, "episodes_total": 12, "next_episode": 12,
                  "episode_progress": [{"episode_id": 5}, {"episode_id": 9}]})");
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(first.GetResult(), second.GetResult());
    EXPECT_EQ(received, 1);
    // The last entry of episode_progress, 9, wins over next_episode, which is 12 here.
    EXPECT_EQ(first.GetResult()->EpisodeIdToRead(), 9);
    EXPECT_FLOAT_EQ(service.GetFinishedEpisodesProgress(7), 0.25f);
    EXPECT_TRUE(service.GetReadingProgressAsync(7).IsCompletedSuccessfully()) << "cached";
    EXPECT_EQ(client.calls.size(), 1u);

    auto episode = std::make_shared<Protocol::EpisodeResource>();
    episode->id = 9;
    const Protocol::EpisodeProgressData* item = nullptr;
    EXPECT_TRUE(service.TryGetEpisodeReadingProgress(7, episode, item));
    EXPECT_EQ(item->episodeId, 9);
    // A null episode is a plain miss, and the out pointer left from the successful call above is
    // cleared.
    EXPECT_FALSE(service.TryGetEpisodeReadingProgress(7, nullptr, item));
    EXPECT_EQ(item, nullptr);
}

TEST(ToonReadingProgressTest, EpisodeToReadAndFinishedShare)
{
    struct Case {
        std::optional<std::vector<int>> episodes;
        std::optional<int> next;
        int finished, total;
        int toRead;
        float share;
    };
    // In order: the last listed episode wins over the next one, and 3 of 12 gives 0.25; an empty
    // list falls back to the next episode; with neither there is 0, and a total of 0 gives a share
    // of 0 instead of a division by zero, even with 4 finished; a missing list also falls back,
    // and 12 of 12 gives 1.
    for (const Case& c : {Case{std::vector<int>{5, 9}, 12, 3, 12, 9, 0.25f}, Case{std::vector<int>{}, 12, 0, 0, 12, 0},
                          Case{std::nullopt, std::nullopt, 4, 0, 0, 0}, Case{std::nullopt, 3, 12, 12, 3, 1}}) {
        Protocol::ToonProgressData data;
        data.nextEpisode = c.next;
        data.finishedEpisodeCount = c.finished;
        data.episodesTotal = c.total;
        // Keeps a missing list apart from an empty one; both must lead to the next episode.
        if (c.episodes) {
            data.episodeProgress.emplace();
            for (int id : *c.episodes) {
                Protocol::EpisodeProgressData item;
                item.episodeId = id;
                data.episodeProgress->push_back(item);
            }
        }
        const ToonReadingProgress progress(data);
        EXPECT_EQ(progress.EpisodeIdToRead(), c.toRead);
        EXPECT_FLOAT_EQ(progress.FinishedEpisodesProgress(), c.share);
    }
}

TEST_F(ProgressServiceTest, InvalidationDropsTheTitleAndAResultStillOnItsWay)
{
    auto first = service.GetReadingProgressAsync(7);
    Answer(0, R"({"next_episode": 12})");
    std::vector<int> invalidated;
    auto subscription = service.OnReadingProgressInvalidated().Subscribe([&](int id) { invalidated.push_back(id); });
    service.InvalidateCache(7);
    int toRead = -1;
    // A failed lookup overwrites the out value with 0 and sends no request, which is why the next
    // ask is only the second call.
    EXPECT_FALSE(service.TryGetEpisodeIdToRead(7, toRead));
    EXPECT_EQ(toRead, 0);
    EXPECT_EQ(invalidated, std::vector<int>{7});

    // Asked, then dropped while the answer is on its way: the waiter gets the fresh answer.
    auto waiting = service.GetReadingProgressAsync(7);
    ASSERT_EQ(client.calls.size(), 2u);
    service.InvalidateCache(7);
    // The answer to call 1 was asked for before the invalidation. The service drops it and sends
    // call 2 by itself, while the waiter's task stays pending.
    Answer(1, R"({"next_episode": 1})");
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_FALSE(service.TryGetEpisodeIdToRead(7, toRead)) << "the older answer is not kept";
    ASSERT_EQ(client.calls.size(), 3u);
    Answer(2, R"({"next_episode": 2})");
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(waiting.GetResult()->EpisodeIdToRead(), 2);
    EXPECT_TRUE(service.TryGetEpisodeIdToRead(7, toRead));
    EXPECT_EQ(toRead, 2);
}

// One failed request faults both tasks but is logged once. The failure is not cached, so asking
// again makes a second call.
TEST_F(ProgressServiceTest, AFailureReachesEveryWaiterAndTheNextAskRequestsAgain)
{
    auto first = service.GetReadingProgressAsync(7);
    auto second = service.GetReadingProgressAsync(7);
    ErrorLines errors;
    client.Fail(0, 500);
    loop.RunFrames(2);
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_TRUE(second.IsFaulted());
    ASSERT_EQ(errors.On("ToonReadingProgressService").size(), 1u);
    EXPECT_THAT(errors.On("ToonReadingProgressService")[0],
                ::testing::StartsWith("Unable to get reading progress for toonId: 7! Reason: "));
    auto again = service.GetReadingProgressAsync(7);
    EXPECT_EQ(client.calls.size(), 2u);
}

// Covers both holders of progress: the dispatcher's values by episode and the service's cache by
// title. Title 7 is cached and title 8 still on its way when the account changes.
TEST_F(ProgressServiceTest, AChangeOfAccountForgetsProgressOfThePreviousOne)
{
    ReadingProgressEventDispatcher dispatcher(user);
    auto episode = std::make_shared<Protocol::EpisodeResource>();
    episode->id = 4;
    dispatcher.DispatchReadingProgress(episode, 3, 0.5f);
    auto cached = service.GetReadingProgressAsync(7);
    Answer(0, R"({"next_episode": 12})");
    auto inFlight = service.GetReadingProgressAsync(8);

    user.Switch(99);
    float progress = -1;
    EXPECT_FALSE(dispatcher.TryGetProgressByEpisodeId(4, progress));
    int toRead = 0;
    EXPECT_FALSE(service.TryGetEpisodeIdToRead(7, toRead));
    Answer(1, R"({"next_episode": 5})");
    EXPECT_FALSE(service.TryGetEpisodeIdToRead(8, toRead)) << "an answer for the previous account is not kept";
    // Calls 0 and 1 were for titles 7 and 8. The third is title 8 asked again, since its task is
    // still waiting.
    ASSERT_EQ(client.calls.size(), 3u);
}

// The controller is optional so that a test can prepare the stored record before Make loads it.
// Declared last, it is destroyed before the storage, clock and themes it refers to.
class NovelSettingsTest : public ::testing::Test {
protected:
    // Calling this again destroys the previous controller, so a reference from an earlier call
    // must not be used afterwards.
    ReadPageNovelSettingsController& Make()
    {
        controller.emplace(accountStorage, time, themes, user);
        controller->Initialize();
        return *controller;
    }
    // Steps one second per update instead of jumping, so a save shows up in the very second it
    // falls due.
    void Tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            time.now = time.now + TimeSpan::FromSeconds(1);
            controller->SlowUpdate();
        }
    }
    // Reads the record under its storage key, for example "ReadPageNovelSettingsData.user_1234".
    // It throws when that account has no record yet, and the cast relies on the key holding this
    // type.
    ReadPageNovelSettingsData& Stored(int userId)
    {
        return *static_cast<ReadPageNovelSettingsData*>(
            storage.records.at("ReadPageNovelSettingsData.user_" + std::to_string(userId)).get());
    }

    FakeUserProfile user;
    MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    ManualTime time;
    ReadPageThemeRepository themes = ReadPageThemeRepository::Builtin();
    std::optional<ReadPageNovelSettingsController> controller;
};

// A step is 0.05, so the scale goes from 1.0 to 1.5 in ten steps and the last two change nothing.
TEST_F(NovelSettingsTest, TwelveStepsReachTheBoundAfterTenAndRaiseEventsOnlyForChanges)
{
    auto& settings = Make();
    std::vector<std::string> events;
    auto a = settings.OnFontSizeChanged().Subscribe([&] { events.push_back("font"); });
    auto b = settings.OnSizeChangingSettingApplied().Subscribe([&] { events.push_back("applied"); });
    auto c = settings.OnLineSpacingChanged().Subscribe([&] { events.push_back("spacing"); });
    for (int i = 0; i < 12; ++i)
        settings.IncreaseFontSize();
    EXPECT_NEAR(settings.FontSizeScale(), 1.5f, 1e-5f);
    EXPECT_NEAR(settings.FontSize(), 63.0f, 1e-3f);
    // Ten real changes raise two events each, the specific one first and then the common one.
    ASSERT_EQ(events.size(), 20u);
    EXPECT_EQ(events[0], "font");
    EXPECT_EQ(events[1], "applied");
    events.clear();
    for (int i = 0; i < 30; ++i)
        settings.DecreaseFontSize();
    EXPECT_NEAR(settings.FontSize(), 21.0f, 1e-3f);
    // From 1.5 down to 0.5 takes 20 steps of the 30, again with two events each.
    EXPECT_EQ(events.size(), 40u);
    for (int i = 0; i < 12; ++i)
        settings.IncreaseLineSpacing();
    EXPECT_NEAR(settings.LineSpacing(), 75.0f, 1e-3f);
    for (int i = 0; i < 30; ++i)
        settings.DecreaseLineSpacing();
    EXPECT_NEAR(settings.LineSpacing(), 25.0f, 1e-3f);
    // Exact equality holds because the controller edits the stored record in place; the clock
    // stands still here, so later changes are not saved yet.
    EXPECT_EQ(Stored(1234).lineSpacingScale, settings.LineSpacingScale());
}

// With the first save at second 0, the change at second 1 waits through second 4 and is written at
// second 5.
TEST_F(NovelSettingsTest, TheFirstChangeIsSavedAtOnceAndTheNextAtTheFirstTickAfterTheInterval)
{
    auto& settings = Make();
    settings.IncreaseFontSize();
    EXPECT_EQ(storage.saves, 1);
    Tick(1);
    settings.IncreaseFontSize();
    EXPECT_EQ(storage.saves, 1);
    Tick(3);
    EXPECT_EQ(storage.saves, 1);
    Tick(1);
    EXPECT_EQ(storage.saves, 2) << "five seconds after the first save";
    // Nothing is pending, so time alone causes no save.
    Tick(10);
    EXPECT_EQ(storage.saves, 2);
    // Second 15 is past the interval that began at second 5, so this change is saved at once. The
    // line spacing change after it comes within the new interval and has to wait.
    settings.SetThemeType(ReadPageThemeType::WhiteTheme);
    EXPECT_EQ(storage.saves, 3);
    settings.IncreaseLineSpacing();
    settings.Dispose();
    EXPECT_EQ(storage.saves, 4) << "a pending change is saved when disposed";
}

TEST_F(NovelSettingsTest, ThemesAreKeptPerAccountAndUnknownOnesRefused)
{
    auto& settings = Make();
    int changes = 0;
    auto s = settings.OnThemeChanged().Subscribe([&] { ++changes; });
    settings.SetThemeType(ReadPageThemeType::BlackTheme);
    // Black is already the theme of a new record, so setting it is no change.
    EXPECT_EQ(changes, 0);
    settings.SetThemeType(ReadPageThemeType::WhiteTheme);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(settings.Theme().type, ReadPageThemeType::WhiteTheme);
    EXPECT_EQ(Stored(1234).theme, ReadPageThemeType::WhiteTheme);

    ErrorLines errors;
    // 7 has no theme in the repository: the request is logged and the white theme stays.
    settings.SetThemeType(static_cast<ReadPageThemeType>(7));
    EXPECT_EQ(errors.Lines().size(), 1u);
    EXPECT_THAT(errors.Lines()[0],
                ::testing::StartsWith("[ReadPageNovelSettingsController] Theme not found, themeType = "));

    // The theme was saved at this same moment, so the font change is still pending when the user
    // switches. It must stay in the record of 1234 as 1.05.
    settings.IncreaseFontSize();
    user.Switch(55);
    EXPECT_EQ(settings.FontSizeScale(), 1.0f) << "the new account's own record";
    EXPECT_EQ(settings.Theme().type, ReadPageThemeType::BlackTheme);
    EXPECT_NEAR(Stored(1234).fontSizeScale, 1.05f, 1e-6f);
}

// Bad values are planted in the record before the controller loads it. Finite scales are pulled to
// the nearest bound, so 3.0 becomes 1.5 and 0.1 becomes 0.5. Infinity goes to 1.0 like NaN, not to
// the upper bound.
TEST_F(NovelSettingsTest, StoredScalesAreClampedAndNonFiniteOnesReset)
{
    struct Case {
        float stored, loaded;
    };
    for (const Case& c : {Case{3.0f, 1.5f}, Case{0.1f, 0.5f}, Case{std::numeric_limits<float>::quiet_NaN(), 1.0f},
                          Case{std::numeric_limits<float>::infinity(), 1.0f}, Case{0.75f, 0.75f}}) {
        auto& record = *accountStorage.GetOrNew<ReadPageNovelSettingsData>();
        record.fontSizeScale = c.stored;
        record.lineSpacingScale = c.stored;
        record.theme = static_cast<ReadPageThemeType>(9);
        auto& settings = Make();
        EXPECT_EQ(settings.FontSizeScale(), c.loaded) << c.stored;
        EXPECT_EQ(settings.LineSpacingScale(), c.loaded) << c.stored;
        EXPECT_EQ(settings.Theme().type, themes.DefaultTheme.type);
        EXPECT_EQ(settings.Theme().backgroundColor.a, 0.0f) << "an unknown stored theme shows the default";
    }
}

} // namespace
} // namespace Orvane::Reader
