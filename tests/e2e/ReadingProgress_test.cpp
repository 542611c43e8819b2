/*
 * Checks how the reader reports the reading position, both inside the app and to the development
 * back end. The fixture binds its own clock, progress service and dispatcher into a reader rig, so
 * a test can move time by hand and listen to dispatched positions. The tests scroll, run frames,
 * and then compare what was dispatched with the requests that the back end recorded. One test
 * covers a failed upload and its retry, the other an animated jump to the bottom.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/ui/ContentLoaderPool.h"

#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/progress/ReadPageProgressController.h"
#include "src/reader/screen/ReadPageScrollController.h"
#include "src/reader/screen/ReaderScreenRig_testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

// Drops analytics events, which these tests do not look at; the using declaration keeps the
// inherited overloads from being hidden.
class NoEvents final : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
    }
};

// The reader over the development back end with the services its position parts use.
class ReadingProgressTest : public E2eTest {
protected:
    void SetUp() override
    {
        StartSignedIn();
        // Both services need the signed-in run's profile, so they are optionals filled after the
        // start rather than plain members. They must exist before the rig, whose container setup
        // dereferences them.
        progressService.emplace(run->Client(), run->Profile());
        dispatcher.emplace(run->Profile());
        rig = std::make_unique<Reader::Testing::ReaderRig>(
            run->loop, run->Client(), run->Get<Localization::LocalizationManager>(),
            run->Get<StorageSystem::AccountSpecificStorage>(), run->Profile(), run->Profile(), events,
            run->Get<UI::ContentLoaderPool>(), nullptr, 400, 800, [this](Platform::Container& container) {
                // The reader takes its time from the fixture's manual clock, so changing time.now
                // is enough to move it past a cool-down.
                container.Bind<ITimeManager>().FromInstance(time);
                container.Bind<Protocol::IGameClient>().FromInstance(run->Client());
                container.Bind<Reader::ToonReadingProgressService>().FromInstance(*progressService);
                container.Bind<Reader::ReadingProgressEventDispatcher>().FromInstance(*dispatcher);
            });
    }
    void TearDown() override
    {
        // The rig is closed first, while the services bound into it and the run beneath it still
        // exist.
        rig.reset();
        E2eTest::TearDown();
    }

    // Looks through one page of up to 50 titles for a comic that has an episode. A failed request
    // and a page without a match both give null.
    std::shared_ptr<Protocol::ToonResource> FirstComic()
    {
        auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
        request->typeFilter = Protocol::ToonTypeFlags::All;
        request->includeFlags = Protocol::ToonIncludeFlags::Episodes;
        request->perPage = 50;
        auto sending = request->SendAsync(run->Client());
        if (!run->WaitFor(sending) || !sending.IsCompletedSuccessfully() || !sending.GetResult()->data)
            return nullptr;
        for (const auto& toon : *sending.GetResult()->data)
            if (toon->type == "comic" && toon->episodes && !toon->episodes->empty())
                return toon;
        return nullptr;
    }
    // (status, current_position) of every position upload of the episode, oldest first.
    std::vector<std::pair<int, std::string>> Uploads(int toonId, int episodeId) const
    {
        std::vector<std::pair<int, std::string>> uploads;
        for (const auto& request : backEnd.RequestsTo("POST", "/api/v2/toons/" + std::to_string(toonId) + "/episodes/" +
                                                                  std::to_string(episodeId) + "/progress")) {
            const std::string query = request["query"].get<std::string>();
            // Takes all that follows the first equals sign, so "current_position=120" becomes
            // "120". The position stays text and is compared with std::to_string of the dispatched
            // number. Failed uploads are kept with their status, so a 500 counts as an entry too.
            uploads.emplace_back(request["status"].get<int>(), query.substr(query.find('=') + 1));
        }
        return uploads;
    }
    void ScrollTo(float position)
    {
        rig->Screen()->Scroller()->SetScrollPosition(position);
        // The frames give the reader the chance to notice the new position and dispatch it, so a
        // caller can read DispatchedPosition straight afterwards.
        rig->loop.RunFrames(2);
    }
    int DispatchedPosition() const { return lastPosition; }

    NoEvents events;
    Reader::Testing::ManualTime time;
    std::optional<Reader::ToonReadingProgressService> progressService;
    std::optional<Reader::ReadingProgressEventDispatcher> dispatcher;
    std::unique_ptr<Reader::Testing::ReaderRig> rig;
    // Stays -1 until a subscribed test receives its first dispatch.
    int lastPosition = -1;
};

// Three scrolls give three positions: the first is uploaded, the second is refused by the server,
// and the third waits in the cool-down until the screen closes. The refused position is not sent
// again by itself; the retry carries the newest one.
TEST_F(ReadingProgressTest, AFailedUploadIsRetriedAtTheNextTriggerAndTheServerKeepsTheNewestPosition)
{
    const auto comic = FirstComic();
    ASSERT_NE(comic, nullptr);
    const int episodeId = (*comic->episodes)[0]->id;
    // Subscribed before the chapter opens, so lastPosition follows the dispatches from the start.
    auto positions = dispatcher->OnReadingProgressChanged().Subscribe(
        [this](const std::shared_ptr<Protocol::EpisodeResource>&, int position, float) { lastPosition = position; });
    rig->Manager().OpenOrUpdateAsync(comic->id, episodeId, false);
    ASSERT_TRUE(run->WaitUntil([&] { return !rig->Manager().IsLoading() && rig->Screen() && !rig->Blocked(); }));
    Platform::RecyclingScroller& list = *rig->Screen()->Scroller();
    // With nothing to scroll, the fractions below would all give position 0 and the three uploads
    // could not be told apart.
    ASSERT_GT(list.ScrollSize(), 0.0f);

    ScrollTo(list.ScrollSize() * 0.2f);
    const std::string first = std::to_string(DispatchedPosition());
    ASSERT_TRUE(run->WaitUntil([&] { return Uploads(comic->id, episodeId).size() == 1; }));

    // The next upload fails on the server; the one after it is within the cool-down.
    backEnd.AddFault(
        {{"path", "/api/v2/toons/*/episodes/*/progress"}, {"method", "POST"}, {"status", 500}, {"times", 1}});
    // Moves the clock past the cool-down that the first upload began, so that the next scroll may
    // upload. The clock is not touched again, which keeps the scroll to 0.7 inside the cool-down
    // that follows the failed upload.
    time.now = time.now + TimeSpan::FromSeconds(11);
    ScrollTo(list.ScrollSize() * 0.5f);
    const std::string failed = std::to_string(DispatchedPosition());
    ASSERT_TRUE(run->WaitUntil([&] { return Uploads(comic->id, episodeId).size() == 2; }));
    ScrollTo(list.ScrollSize() * 0.7f);
    const std::string newest = std::to_string(DispatchedPosition());
    // If both scrolls landed on the same position, the final list could not show which of them the
    // retry carried.
    ASSERT_NE(newest, failed);
    rig->loop.RunFrames(3);
    // Still two after some more frames: the new position was dispatched but not uploaded.
    EXPECT_EQ(Uploads(comic->id, episodeId).size(), 2u);

    // Closing the screen is the trigger that sends the waiting position, although the clock has
    // not moved.
    rig->Screen()->CloseScreen(true);
    ASSERT_TRUE(run->WaitUntil([&] { return Uploads(comic->id, episodeId).size() == 3; }));
    using Upload = std::pair<int, std::string>;
    EXPECT_EQ(Uploads(comic->id, episodeId), (std::vector<Upload>{{200, first}, {500, failed}, {200, newest}}));
    // Asks the server for what it stored, since a 200 answer alone does not show which position it
    // kept.
    const nlohmann::json progress = backEnd.GetJson(
        "/api/v2/toons/" + std::to_string(comic->id) + "/progress?include=episodeProgress", *run->Auth().Token());
    ASSERT_EQ(progress["episode_progress"].size(), 1u);
    EXPECT_EQ(std::to_string(progress["episode_progress"][0]["current_position"].get<int>()), newest);
}

// Records each dispatch together with whether a jump was running at that moment, then checks that
// those seen after the jump began came only once it had stopped.
TEST_F(ReadingProgressTest, AnAnimatedJumpDispatchesAndUploadsNothingUntilItEndsWhereItLanded)
{
    const auto comic = FirstComic();
    ASSERT_NE(comic, nullptr);
    const int episodeId = (*comic->episodes)[0]->id;
    std::vector<std::pair<bool, int>> dispatches; // (jump running, position)
    // Null until the screen is open. The callback reads it by reference, so dispatches during the
    // opening are recorded as outside a jump.
    Reader::ReadPageScrollController* jumps = nullptr;
    auto positions = dispatcher->OnReadingProgressChanged().Subscribe(
        [&](const std::shared_ptr<Protocol::EpisodeResource>&, int position, float) {
            dispatches.emplace_back(jumps && jumps->ScrollInProgress(), position);
        });
    rig->Manager().OpenOrUpdateAsync(comic->id, episodeId, false);
    ASSERT_TRUE(run->WaitUntil([&] { return !rig->Manager().IsLoading() && rig->Screen() && !rig->Blocked(); }));
    jumps = rig->Screen()->GetNode().GetComponent<Reader::ReadPageScrollController>();
    ASSERT_NE(jumps, nullptr);
    const auto* progress = rig->Screen()->GetNode().GetComponent<Reader::ReadPageProgressController>();
    ASSERT_TRUE(progress && progress->Reporter());
    // Opening the chapter may itself upload a position. Waiting for that request to end keeps it
    // out of the baseline count, and clearing the list does the same for earlier dispatches.
    ASSERT_TRUE(run->WaitUntil([&] { return !progress->Reporter()->RequestInProgress(); }));
    const std::size_t uploadsBefore = Uploads(comic->id, episodeId).size();
    dispatches.clear();

    // Puts the cool-down behind, so a missing upload during the jump cannot be put down to it.
    time.now = time.now + TimeSpan::FromSeconds(11);
    jumps->ScrollToBottom();
    // Makes sure that the jump is animated; one that landed at once would leave nothing to test.
    ASSERT_TRUE(jumps->ScrollInProgress());
    ASSERT_TRUE(run->WaitUntil([&] { return !jumps->ScrollInProgress(); }));
    rig->loop.RunFrames(2);
    // Without this check, the loop below would pass on an empty list.
    ASSERT_FALSE(dispatches.empty());
    for (const auto& [running, position] : dispatches)
        EXPECT_FALSE(running) << "dispatched at " << position << " during the jump";
    ASSERT_TRUE(run->WaitUntil([&] { return Uploads(comic->id, episodeId).size() == uploadsBefore + 1; }));
    // The first position dispatched after the jump has to be the one uploaded, which ties the
    // upload to the landing point.
    EXPECT_EQ(Uploads(comic->id, episodeId).back().second, std::to_string(dispatches.front().second))
        << "the position where the jump ended";
}

} // namespace
} // namespace Orvane::E2e
