/*
 * Tests two steps of progress tracking apart from each other: finding the reading position from
 * the visible rows, and uploading positions in the right order at the right time. The first
 * fixture builds real rows over a fake scroller and fake item counts. The second drives a real
 * reporter with a hand-moved clock and a fake client whose requests stay open until a test answers
 * them, so a test can act while an upload is in flight. Fake analytics objects record what the
 * reporter sends along with each upload.
 */
#include "src/reader/progress/ReadPageProgressReporter.h"
#include "src/reader/progress/ReadPageScrollHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Loop.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/engagement/IEpisodeCompletedAttribution.h"
#include "src/engagement/IProgressUpdateAnalytics.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/IReadPageScroller.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/ReadPageViewModelProviders.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {
namespace {

using ::testing::ElementsAre;
using Type = ReadPageViewModelType;

// Only the item counts matter here, the other members are fillers. An episode id that isn't in the
// map has 0 items, the case that must give no position.
class ItemCounts final : public IReadPageRequestController {
public:
    void Initialize(std::shared_ptr<Protocol::ToonResource>) override { }
    bool IsReady() const override { return true; }
    void Reset() override { }
    void Dispose() override { }
    Platform::Task<> SendRequest(int) override { return Platform::Task<>::CompletedTask(); }
    int GetItemsCount(int episodeId) const override
    {
        const auto it = counts.find(episodeId);
        return it == counts.end() ? 0 : it->second;
    }
    const std::string* GetItemContent(int, int) const override { return nullptr; }
    Platform::Vector2 GetItemSize(int, int) const override { return {}; }
    int GetCurrentPosition(int) const override { return 0; }
    int GetContentVersion(int) const override { return 0; }
    std::map<int, int> counts;
};

// Rows of 100 units stacked downwards from the list's top, the screen 0..300 high: the rows
// from `top` on are active, and three of them are on screen.
class StackedRows final : public IReadPageScroller {
public:
    int FirstActiveDataIndex() const override { return top; }
    // Up to five rows are active but three are on screen, so taking the last active row for the
    // last visible one would give a wrong index.
    int LastActiveDataIndex() const override { return std::min(top + 4, rows - 1); }
    std::optional<Platform::Rect> CellRect(int dataIndex) const override
    {
        // The row at top gets y 250, the next two 150 and 50, and the fourth -50.
        return Platform::Rect(0, 250.0f - static_cast<float>(dataIndex - top) * 100.0f, 360, 100);
    }
    bool IsReadPageCell(int) const override { return true; }
    void SetLookAhead(float, float) override { }
    int top = 0;
    int rows = 0;
};

class ReadingPositionTest : public ::testing::Test {
protected:
    // Fills the counts and the wrapper before the rows are built from them, and reads the row
    // count last. A test may call it again: emplace then replaces the earlier row controller.
    void Open(const std::string& type, std::map<int, int> counts)
    {
        source.counts = std::move(counts);
        wrapper.Initialize(Testing::MakeToon(7, type, 2), 100);
        ReadPageViewModelProviders episode;
        episode.push_back(std::make_unique<ReadPageViewModelProvider>(Type::EpisodeTitle));
        // The slice and paragraph providers are both listed, so the same setup serves a comic and
        // a novel.
        episode.push_back(std::make_unique<ReadPageSliceViewModelProvider>());
        episode.push_back(std::make_unique<ReadPageParagraphViewModelProvider>());
        episode.push_back(std::make_unique<ReadPageViewModelProvider>(Type::EndMessage, true));
        ReadPageViewModelProviders top;
        top.push_back(std::make_unique<ReadPageEpisodeViewModelProvider>(std::move(episode), false));
        rows.emplace(std::move(top));
        rows->Init(scope);
        rows->Reload();
        scroller.rows = static_cast<int>(rows->ViewModels().size());
    }
    // Scrolls the given row to the top of the screen and asks for the position there.
    std::optional<ScrollReadingPosition> At(int dataIndex, bool byFirst)
    {
        scroller.top = dataIndex;
        return ReadPageScrollHandler::TryGetReadingPosition(scroller, Platform::Rect(0, 0, 360, 300), *rows, source,
                                                            byFirst);
    }

    // The order of these members matters: the wrapper is built from the localisation, and the
    // scope from the wrapper and the item counts.
    Testing::ReaderLocalization localization;
    ToonResourceWrapper wrapper{*localization.manager};
    ItemCounts source;
    ReadPageViewModelScope scope{wrapper, source, nullptr};
    std::optional<ReadPageViewModelProviderController> rows;
    StackedRows scroller;
};

TEST_F(ReadingPositionTest, AComicIsReadByItsFirstVisibleSliceANovelByItsLastVisibleParagraph)
{
    Open("comic", {{100, 40}});
    const std::optional<ScrollReadingPosition> first = At(rows->GetDataIndex(100, 0), true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->episodeId, 100);
    EXPECT_EQ(first->contentIndex, 0);
    EXPECT_FLOAT_EQ(first->progress, 0.025f);
    const std::optional<ScrollReadingPosition> last = At(rows->GetDataIndex(100, 39), true);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->contentIndex, 39);
    // 40/40 is exact in floating point, so plain equality will do; 1/40 above is not, hence the
    // comparison with tolerance.
    EXPECT_EQ(last->progress, 1.0f);

    // A short chapter whose three paragraphs fit on the screen is read to its end at once.
    Open("novel", {{100, 3}});
    // Paragraph 0 is at the top and 1 and 2 are below it on the same screen, so the last visible
    // one has index 2 and the progress is 3/3. The first-row rule would give 1/3.
    const std::optional<ScrollReadingPosition> chapter = At(rows->GetDataIndex(100, 0), false);
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->contentIndex, 2);
    EXPECT_EQ(chapter->progress, 1.0f);
}

TEST_F(ReadingPositionTest, AnEpisodeWithoutItemsGivesNoPosition)
{
    Open("comic", {{100, 0}});
    // Both row rules are tried, since the check on the item count comes after the choice of the
    // row and must hold for either.
    EXPECT_FALSE(At(0, true));
    EXPECT_FALSE(At(0, false));
}

// Every progress event: its episode and the reader's parameters as "key=value", in order.
class EventLog final : public Analytics::IProgressUpdateAnalytics {
public:
    void SendProgressUpdateEvent(const Protocol::EpisodeResource& episode,
                                 const std::vector<Analytics::EventParameter>& parameters) override
    {
        std::vector<std::string> line;
        line.reserve(parameters.size());
        for (const auto& p : parameters)
            line.push_back(p.key + "=" + p.value.ToText().value_or("null"));
        events.emplace_back(episode.id, std::move(line));
    }
    std::vector<std::pair<int, std::vector<std::string>>> events;
};

// Records each call unfiltered, so a test can compare the exact progress values passed on.
class CompletedEpisodes final : public Analytics::IEpisodeCompletedAttribution {
public:
    void SendEpisodeCompletedAccumulatedEventIfRequired(int episodeId, float progress) override
    {
        checks.emplace_back(episodeId, progress);
    }
    std::vector<std::pair<int, float>> checks;
};

// The client holds each request open until it is answered or failed, and the clock moves only
// through Seconds. Tests can therefore place a dispatch before, during or after an upload and
// inside or outside the cool-down.
class ProgressUploadTest : public ::testing::Test {
protected:
    ProgressUploadTest()
    {
        toon = Testing::MakeToon(7, "comic", 2);
        a = (*toon->episodes)[0];
        b = (*toon->episodes)[1];
        for (const auto& episode : *toon->episodes) {
            // The title owns its episodes, and this makes each episode own the title in turn; the
            // destructor has to undo it.
            episode->toon = toon;
            episode->releasedAt = 1700000000;
        }
    }
    // Breaks the ownership circle between title and episodes, which would otherwise keep both
    // alive after the test.
    ~ProgressUploadTest() override
    {
        for (const auto& episode : *toon->episodes)
            episode->toon = nullptr;
    }

    // The position uploads sent so far, as "episode:position".
    std::vector<std::string> Uploads() const
    {
        std::vector<std::string> uploads;
        for (const auto& call : client.calls) {
            const auto at = call.url.find("/episodes/");
            if (at == std::string::npos)
                continue;
            // Skips the 10 characters of "/episodes/". The id runs to the next slash and the
            // position follows the first equals sign, giving entries such as "100:7". Requests
            // without that path part, such as those for the title's progress, were skipped above.
            const std::string rest = call.url.substr(at + 10);
            uploads.push_back(rest.substr(0, rest.find('/')) + ":" + rest.substr(rest.find('=') + 1));
        }
        return uploads;
    }
    // Translates the n-th upload, counted from 0, into its index among all calls, since progress
    // requests are recorded in the same list. n goes down only on uploads, because the URL is
    // tested first. Without such an upload the result is the number of calls, one past the last
    // index.
    std::size_t UploadCall(std::size_t n) const
    {
        for (std::size_t i = 0; i < client.calls.size(); ++i)
            if (client.calls[i].url.find("/episodes/") != std::string::npos && n-- == 0)
                return i;
        return client.calls.size();
    }
    void AnswerUpload(std::size_t n, int status = 200)
    {
        if (status == 200)
            client.Answer(UploadCall(n), 200, "");
        else
            client.Fail(UploadCall(n), status);
        // Gives the waiting coroutine frames to resume in, so that the result is recorded and the
        // next waiting upload is started before the test looks.
        loop.RunFrames(2);
    }
    void Seconds(int seconds) { time.now = time.now + TimeSpan::FromSeconds(seconds); }
    // Treats each episode as 40 items long: position 38 gives 0.975 and position 39 gives 1.
    void Dispatch(const std::shared_ptr<Protocol::EpisodeResource>& episode, int position, bool jumping = false)
    {
        reporter->OnReadingProgressChanged({episode, position, static_cast<float>(position + 1) / 40.0f}, jumping);
    }
    // The title's server progress that "complete_date" reads.
    void AnswerServerProgress(const std::string& episodes)
    {
        // Answers only progress requests that are still open, because a test that loads the title
        // twice also has a completed one in the list.
        for (std::size_t i = 0; i < client.calls.size(); ++i)
            if (client.calls[i].url.rfind("/v2/toons/7/progress", 0) == 0 &&
                !client.calls[i].source.GetTask().IsCompleted())
                client.Answer(i, 200, R"({"episode_progress": )" + episodes + "}");
        loop.RunFrames(2);
    }

    Platform::Loop loop{Platform::ClockMode::Manual};
    Orvane::Testing::FakeGameClient client;
    Testing::FakeUserProfile user;
    Testing::ManualTime time;
    EventLog analytics;
    CompletedEpisodes completed;
    ToonReadingProgressService progressService{client, user};
    // Built from the members above, so it is declared after them. The default settings give a
    // cool-down of 10 s and a completion threshold of 0.97.
    std::shared_ptr<ReadPageProgressReporter> reporter = std::make_shared<ReadPageProgressReporter>(
        time, client, &analytics, &completed, progressService, ReadPageProgressReporter::Settings{});
    std::shared_ptr<Protocol::ToonResource> toon;
    std::shared_ptr<Protocol::EpisodeResource> a, b;
};

// Position 0 goes out at 0 s and blocks the next until 10 s. Position 1 is held at 3 s and goes at
// 11 s, which blocks until 21 s. Position 2, at 12 s, goes out only because SendProgress skips the
// cool-down.
TEST_F(ProgressUploadTest, UploadsAtMostEveryTenSecondsAndAtOnceWhenForced)
{
    reporter->SetLoadedToon(toon);
    Dispatch(a, 0);
    AnswerUpload(0);
    Seconds(3);
    Dispatch(a, 1);
    EXPECT_THAT(Uploads(), ElementsAre("100:0")) << "within the cool-down";
    Seconds(8);
    Dispatch(a, 1);
    EXPECT_THAT(Uploads(), ElementsAre("100:0", "100:1")) << "the same position at the next scroll event";
    AnswerUpload(1);
    Seconds(1);
    Dispatch(a, 2);
    reporter->SendProgress(); // the reader closes
    EXPECT_THAT(Uploads(), ElementsAre("100:0", "100:1", "100:2"));
    AnswerUpload(2);
    // The current position equals the confirmed one and nothing has failed, so the forced send
    // finds nothing to queue.
    reporter->SendProgress();
    EXPECT_EQ(Uploads().size(), 3u) << "nothing new to send";
}

TEST_F(ProgressUploadTest, NothingIsUploadedDuringAnAnimatedJump)
{
    reporter->SetLoadedToon(toon);
    Dispatch(a, 5, true);
    Seconds(20);
    Dispatch(a, 9, true);
    EXPECT_TRUE(Uploads().empty());
    // Goes out at once, since dispatches during a jump return before the cool-down is started.
    Dispatch(a, 9);
    EXPECT_THAT(Uploads(), ElementsAre("100:9")) << "the position where the jump ended";
}

TEST_F(ProgressUploadTest, UploadsGoOneAtATimeNewestLastAndTheLeftEpisodeKeepsItsLastPosition)
{
    reporter->SetLoadedToon(toon);
    Dispatch(a, 0);
    Dispatch(a, 7);
    reporter->SendProgress(); // A -> B: A's last position is forced while A:0 is in flight
    // Both dispatches for B fall within the cool-down that A's first upload started, so neither is
    // queued. The second replaces the first as the current position, and the forced send below
    // queues 3 alone.
    Dispatch(b, 0);
    Dispatch(b, 3);
    reporter->SendProgress(); // close
    EXPECT_THAT(Uploads(), ElementsAre("100:0")) << "one upload in flight at a time";
    AnswerUpload(0);
    EXPECT_THAT(Uploads(), ElementsAre("100:0", "100:7"));
    AnswerUpload(1);
    EXPECT_THAT(Uploads(), ElementsAre("100:0", "100:7", "101:3")) << "B's newest, never its older 0";
    AnswerUpload(2);
    EXPECT_FALSE(reporter->RequestInProgress());
    EXPECT_EQ(reporter->LastSentProgress().episode, b);
    EXPECT_EQ(reporter->LastSentProgress().position, 3);
}

// Position 3 is confirmed and 2 is in flight when the reader returns to 3. Comparing with the
// confirmed position alone would skip 3 and leave the server on 2; IsKnown looks at the upload in
// flight first and so lets 3 be queued.
TEST_F(ProgressUploadTest, BackOnTheConfirmedPositionWhileAnOlderOneIsInFlightTheNewestIsSentAfterIt)
{
    struct Case {
        const char* name;
        bool forced;
    };
    for (const Case& c : {Case{"next scroll after the cool-down", false}, Case{"the close", true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty call list and a new reporter, so upload numbers begin at
        // 0 again and no confirmed position or cool-down is carried over.
        client.calls.clear();
        reporter = std::make_shared<ReadPageProgressReporter>(time, client, &analytics, &completed, progressService,
                                                              ReadPageProgressReporter::Settings{});
        reporter->SetLoadedToon(toon);
        Dispatch(a, 3);
        AnswerUpload(0);
        Seconds(11);
        Dispatch(a, 2); // sent, and slow to be answered
        Seconds(11);
        Dispatch(a, 3);
        // The dispatch above has already queued 3, so the forced send must not add it a second
        // time; both cases expect the same uploads.
        if (c.forced)
            reporter->SendProgress();
        EXPECT_THAT(Uploads(), ElementsAre("100:3", "100:2")) << "one upload at a time";
        AnswerUpload(1);
        EXPECT_THAT(Uploads(), ElementsAre("100:3", "100:2", "100:3")) << "the server must end on 3, not keep 2";
        AnswerUpload(2);
        EXPECT_EQ(reporter->LastSentProgress().position, 3);
        EXPECT_FALSE(reporter->RequestInProgress());
        reporter->SendProgress();
        EXPECT_EQ(Uploads().size(), 3u) << "nothing new to send";
    }
}

TEST_F(ProgressUploadTest, AFailedUploadIsSentAgainAtTheNextTriggerNotAtOnce)
{
    struct Case {
        const char* name;
        bool forced;
    };
    for (const Case& c : {Case{"next scroll after the cool-down", false}, Case{"the close", true}}) {
        SCOPED_TRACE(c.name);
        client.calls.clear();
        reporter = std::make_shared<ReadPageProgressReporter>(time, client, &analytics, &completed, progressService,
                                                              ReadPageProgressReporter::Settings{});
        reporter->SetLoadedToon(toon);
        Dispatch(a, 4);
        AnswerUpload(0, 500);
        loop.RunFrames(3);
        EXPECT_EQ(Uploads().size(), 1u) << "no retry in a loop";
        // Nothing has been confirmed yet, so a failure must leave the episode null rather than
        // record the position that was tried.
        EXPECT_EQ(reporter->LastSentProgress().episode, nullptr) << "the last confirmed value stays";
        if (c.forced) {
            // Needs no wait: the clock hasn't moved since the first upload, and the forced send
            // ignores the cool-down.
            reporter->SendProgress();
        } else {
            Seconds(11);
            Dispatch(a, 4);
        }
        // One resend, not two: queueing position 4 again removes its failed copy, which Pump would
        // otherwise add as well.
        EXPECT_THAT(Uploads(), ElementsAre("100:4", "100:4"));
        AnswerUpload(1);
        EXPECT_EQ(reporter->LastSentProgress().position, 4);
    }
}

// The failure of A leaves its position in the failed list. The forced send queues B first, then
// Pump puts A behind it, so B goes out at once and A follows when B is answered.
TEST_F(ProgressUploadTest, AFailedUploadOfTheLeftEpisodeFollowsTheNextOne)
{
    reporter->SetLoadedToon(toon);
    Dispatch(a, 6);
    AnswerUpload(0, -1);
    Dispatch(b, 1);
    reporter->SendProgress(); // close
    EXPECT_THAT(Uploads(), ElementsAre("100:6", "101:1"));
    AnswerUpload(1);
    EXPECT_THAT(Uploads(), ElementsAre("100:6", "101:1", "100:6"));
}

TEST_F(ProgressUploadTest, TheEventCarriesItsParametersInOrderAndCompleteDateOncePerLoad)
{
    reporter->SetLoadedToon(toon);
    // The completion date needs the server's progress in the cache, so the request that
    // SetLoadedToon started is answered before the first dispatch.
    AnswerServerProgress(R"([{"episode_id": 100, "is_finished": false}, {"episode_id": 101, "is_finished": true}])");
    reporter->AddReadingTime(2.5f);
    Dispatch(a, 38); // 0.975
    // The upload is still unanswered here: the event goes out as soon as the request has been
    // started.
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].first, 100);
    EXPECT_THAT(analytics.events[0].second,
                ElementsAre("progress=0.975", "reading_time_sec=2.5", "complete_date=2024-03-05 07:08:09 UTC"));
    EXPECT_THAT(completed.checks, ElementsAre(std::make_pair(100, 0.975f)));
    AnswerUpload(0);

    Seconds(11);
    Dispatch(a, 39);
    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[1].second.size(), 2u) << "no second complete_date in one load";

    // A reload of the reader: once more, but not for an episode the server marked finished.
    AnswerUpload(1);
    // Loading again clears the once-per-load flag and requests the server progress anew, since the
    // uploads above dropped the cached copy.
    reporter->SetLoadedToon(toon);
    AnswerServerProgress(R"([{"episode_id": 100, "is_finished": false}, {"episode_id": 101, "is_finished": true}])");
    Seconds(11);
    // Episode 101 is marked finished in the answer above, so progress 1 brings no date, and the
    // flag stays unset for the last step.
    Dispatch(b, 39);
    ASSERT_EQ(analytics.events.size(), 3u);
    EXPECT_EQ(analytics.events[2].second.size(), 2u) << "the server marked it finished";
    AnswerUpload(2);
    // Each upload drops the cached server progress; someone reads it again.
    auto reread = progressService.GetReadingProgressAsync(7);
    AnswerServerProgress(R"([{"episode_id": 100, "is_finished": false}])");
    Seconds(11);
    // A's position 39 was confirmed before, but B's has been confirmed since, so it counts as new
    // and is uploaded again. The flag is still unset and the cache is filled, so this event
    // carries the date.
    Dispatch(a, 39);
    ASSERT_EQ(analytics.events.size(), 4u);
    // Compares only the 13 characters of the parameter's name, leaving the time itself out.
    EXPECT_EQ(analytics.events[3].second.back().substr(0, 13), "complete_date");
}

// A missing server progress must hold back neither the upload nor its event. Without it nobody can
// tell whether the episode was already finished, so the event ends with the reading time even at
// progress 1.
TEST_F(ProgressUploadTest, NoCompleteDateWithoutTheServerProgress)
{
    reporter->SetLoadedToon(toon); // its progress request stays unanswered
    Dispatch(a, 39);
    EXPECT_THAT(Uploads(), ElementsAre("100:39"));
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].second.back().substr(0, 16), "reading_time_sec");
}

} // namespace
} // namespace Orvane::Reader
