/*
 * Drives the auto-unlock controller through hand-made drags and checks what it looks up, buys,
 * fetches, appends and shows. The doubles log their calls and can hold a fetch or an unlock open,
 * so a test can act in the middle of an attempt. A typical test sets the access data and coins,
 * dispatches a reading progress, then moves the list while a drag is active. Outcomes are read
 * from the logs, from the episodes loaded in the wrapper and from the list's refresh count.
 * Progress has to come before the drag, since the drag is judged by the last progress sent.
 */
#include "src/reader/autounlock/ReadPageAutoUnlockController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/input/PointerEventData.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/commerce/IAutoUnlockService.h"
#include "tests/doubles/ToonsAccessManagerStub.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPagePopupHelper.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/ui/CustomScrollRect.h"

namespace Orvane::Reader {
namespace {

using Protocol::EpisodeAccessData;
using Protocol::ToonAccessData;

class TestList final : public IReadPageAutoUnlockList {
public:
    explicit TestList(UI::CustomScrollRect* rect) : rect(rect) { }
    UI::CustomScrollRect* ScrollRect() const override { return rect; }
    bool ScrollInProgress() const override { return jumping; }
    Platform::Event<bool>& OnScrollInProgressFlagChanged() override { return jumpChanged; }
    void ScheduleScrollerUpdateForAutoUnlock() override { ++refreshes; }

    // Public so that a test can start a jump or count refreshes while the controller owns the
    // list.
    UI::CustomScrollRect* rect;
    bool jumping = false;
    Platform::Event<bool> jumpChanged;
    int refreshes = 0;
};

// Fetches at once unless the test holds the episode's request open.
class TestContent final : public IReadPageRequestController {
public:
    void Initialize(std::shared_ptr<Protocol::ToonResource>) override { }
    bool IsReady() const override { return true; }
    void Reset() override { }
    void Dispose() override { }
    Platform::Task<> SendRequest(int episodeId) override
    {
        // Logged before the hold is checked, so a held fetch counts as a request too.
        requests.push_back(episodeId);
        if (!hold)
            return Platform::Task<>::CompletedTask();
        // Each held request replaces the previous source, so a test can finish only the latest
        // one.
        pending = std::make_unique<Platform::TaskCompletionSource<>>();
        return pending->GetTask();
    }
    int GetItemsCount(int) const override { return 10; }
    const std::string* GetItemContent(int, int) const override { return nullptr; }
    Platform::Vector2 GetItemSize(int, int) const override { return {}; }
    int GetCurrentPosition(int) const override { return 0; }
    // A fixed version that shows up again in the reported event as "version=7".
    int GetContentVersion(int) const override { return 7; }

    std::vector<int> requests;
    bool hold = false;
    std::unique_ptr<Platform::TaskCompletionSource<>> pending;
};

// Access data of the test; an unlock opens the episode, or waits while the test holds it.
class TestAccess final : public Commerce::Testing::ToonsAccessManagerStub {
public:
    Platform::Task<std::shared_ptr<ToonAccessData>> GetToonAccess(int, bool forceRequest,
                                                                  Platform::CancellationToken) override
    {
        // The log tells a forced lookup from one that accepts cached data; the tests use this to
        // tell a purchase attempt from the opening of the popup.
        lookups.push_back(forceRequest ? "forced" : "cached");
        return Platform::Task<std::shared_ptr<ToonAccessData>>::FromResult(answerNothing ? nullptr : data);
    }
    const EpisodeAccessData* GetEpisodeAccessData(const ToonAccessData& access, int episodeId) const override
    {
        // The result points into the episodes vector, so it is valid only until SetEpisode adds
        // another entry. An episode without an entry gives null.
        if (access.episodes)
            for (const auto& episode : *access.episodes)
                if (episode.episodeId == episodeId)
                    return &episode;
        return nullptr;
    }
    std::optional<DateTime> GetAccessExpiresAt(const ToonAccessData&, int) const override { return std::nullopt; }
    Platform::Task<bool> UnlockEpisodeSilently(int, int episodeId, Commerce::AccessType) override
    {
        // Logged even when the answer is held. The entry in data keeps its hasAccess value;
        // success is told by the task's result alone.
        unlocks.push_back(episodeId);
        if (holdUnlock) {
            pendingUnlock = std::make_unique<Platform::TaskCompletionSource<bool>>();
            return pendingUnlock->GetTask();
        }
        return Platform::Task<bool>::FromResult(true);
    }
    // Adds an entry and does not replace one: after a second call for the same episode the lookup
    // would still find the first.
    void SetEpisode(int episodeId, bool access)
    {
        if (!data->episodes)
            data->episodes.emplace();
        EpisodeAccessData entry;
        entry.episodeId = episodeId;
        entry.hasAccess = access;
        data->episodes->push_back(entry);
    }

    std::shared_ptr<ToonAccessData> data = std::make_shared<ToonAccessData>();
    // Makes the lookup complete with null, which stands for a failed request.
    bool answerNothing = false;
    bool holdUnlock = false;
    std::unique_ptr<Platform::TaskCompletionSource<bool>> pendingUnlock;
    std::vector<std::string> lookups;
    std::vector<int> unlocks;
};

class TestAutoUnlock final : public Commerce::IAutoUnlockService {
public:
    bool IsAutoUnlockEnabled(int toonId) const override { return enabled.count(toonId) != 0; }
    void EnableAutoUnlock(int, const std::shared_ptr<Protocol::EpisodeResource>&, bool) override { }
    void SendAutoUnlockEpisodeEvent(const Protocol::EpisodeResource& episode, const EpisodeAccessData* access,
                                    int contentVersion) override
    {
        // One string per event, for example "102 version=7 entry"; the last part tells whether
        // access data came with it.
        events.push_back(std::to_string(episode.id) + " version=" + std::to_string(contentVersion) +
                         (access ? " entry" : " no entry"));
    }
    // Holds the id of the fixture's comic, so auto-unlock is on unless a test empties the set.
    std::set<int> enabled{5};
    std::vector<std::string> events;
};

// Stands in for the real popup and writes down each opening as the episode id and its mode, for
// example "102 manual".
class UnlockPopup final : public BaseScreen, public Commerce::IUnlockStripPopup {
public:
    void Init(std::shared_ptr<Protocol::EpisodeResource> episode, std::shared_ptr<ToonAccessData>,
              bool isAutoUnlockApplicable, std::optional<std::string>) override
    {
        shown->push_back(std::to_string(episode->id) + (isAutoUnlockApplicable ? " auto-unlock" : " manual"));
    }
    // Set by the template builder as the popup is created; Init writes through it, so it must be
    // set before Init runs.
    std::vector<std::string>* shown = nullptr;
};

// A comic of four episodes (100..103) with 101 loaded and read, auto-unlock on, 10 coins, and
// a list whose drags the test makes by hand.
class AutoUnlockTest : public ::testing::Test {
protected:
    AutoUnlockTest()
    {
        // The builder runs for each popup created and hands it the fixture's log, so entries
        // outlive the popup.
        t.templates.Register("Popups/UnlockStripPopup",
                             [this](Platform::Node& root) { root.AddComponent<UnlockPopup>().shown = &popups; });
        // With 101 as the current episode, 102 is the next one and 100 the previous one in all the
        // tests below.
        wrapper.Initialize(Testing::MakeToon(5, "comic", 4), 101);
        // With the starting balance of 10, a price of 5 can be paid; tests lower the balance to
        // block the purchase.
        access.data->episodePrice = 5;
        controller.Init();
    }

    void Progress(float progress) { dispatcher.DispatchReadingProgress(wrapper.CurrentEpisodeResource(), 0, progress); }
    void BeginDrag()
    {
        Platform::PointerEventData event;
        rect.OnBeginDrag(event);
    }
    void EndDrag()
    {
        Platform::PointerEventData event;
        rect.OnEndDrag(event);
    }
    // The list's vertical position as the drag moves it (1 = top, 0 = bottom).
    void Move(float position)
    {
        // Raises the list's change event by hand and then runs one frame, so work that waits for
        // the loop can go on before the test checks anything.
        rect.onValueChanged.Invoke({0.0f, position});
        t.loop.RunFrames(1);
    }
    // One drag reading on (the content moves towards its end).
    void DragDown()
    {
        // Two moves are sent so that the second surely lies below the first, 0.5 after 0.6,
        // wherever the list stood before.
        BeginDrag();
        Move(0.6f);
        Move(0.5f);
        EndDrag();
    }
    void DragUp()
    {
        // The same two positions in reverse: a rising value means the reader goes back towards the
        // top.
        BeginDrag();
        Move(0.5f);
        Move(0.6f);
        EndDrag();
    }

    // Order matters: the controller is declared last because it takes references to the members
    // above, and so it is also destroyed first.
    Orvane::Testing::ScreenStackFixture t;
    Testing::ReaderLocalization localization;
    Testing::FakeUserProfile user;
    ToonResourceWrapper wrapper{*localization.manager};
    ReadingProgressEventDispatcher dispatcher{user};
    TestContent content;
    TestAccess access;
    TestAutoUnlock autoUnlock;
    std::vector<std::string> popups;
    ReadPagePopupHelper popupHelper{t.screens};
    Platform::Node& listNode = t.scene.CreateNode("List");
    UI::CustomScrollRect& rect = listNode.AddComponent<UI::CustomScrollRect>();
    std::unique_ptr<TestList> ownedList = std::make_unique<TestList>(&rect);
    // Taken before ownedList is moved into the controller; afterwards this is the test's only way
    // to the list.
    TestList* list = ownedList.get();
    bool connected = true;
    int balance = 10;
    // The config source is left null, so the thresholds of 0.8 and 0.3 in the tests hold without a
    // config. The two lambdas read the fixture's fields at each call, so a test can change
    // connection or balance midway.
    ReadPageAutoUnlockController controller{std::move(ownedList),
                                            dispatcher,
                                            content,
                                            wrapper,
                                            access,
                                            autoUnlock,
                                            popupHelper,
                                            t.loop,
                                            {nullptr, [this] { return connected; }, [this] { return balance; }}};
};

TEST_F(AutoUnlockTest, ADownwardDragTriesTheNextEpisodeOnlyBeyondTheThreshold)
{
    struct Case {
        const char* name;
        bool enabled;
        float progress;
        bool tries;
    };
    // The limit is strict: 0.8f itself does nothing, while the next larger float, from nextafter,
    // starts an attempt.
    const Case cases[] = {
        {"auto-unlock off", false, 0.95f, false},
        {"below the threshold", true, 0.5f, false},
        {"exactly the threshold", true, 0.8f, false},
        {"just beyond the threshold", true, std::nextafter(0.8f, 1.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        access.lookups.clear();
        autoUnlock.enabled = c.enabled ? std::set<int>{5} : std::set<int>{};
        Progress(c.progress);
        DragDown();
        EXPECT_EQ(access.lookups, c.tries ? std::vector<std::string>{"forced"} : std::vector<std::string>{});
        // Drops what the attempt left behind, so the next case starts afresh.
        controller.Cancel();
    }
}

TEST_F(AutoUnlockTest, AnOpenNextEpisodeIsAppendedWithoutCoinsOrEvent)
{
    // The coins would cover the price here, so the empty unlock log shows that an open episode is
    // not paid for.
    access.SetEpisode(102, true);
    Progress(0.85f);
    DragDown();

    EXPECT_EQ(content.requests, std::vector<int>{102});
    EXPECT_TRUE(wrapper.IsEpisodeLoaded(102));
    EXPECT_EQ(list->refreshes, 1);
    EXPECT_TRUE(access.unlocks.empty());
    EXPECT_TRUE(autoUnlock.events.empty());
    EXPECT_FALSE(controller.IsRequestInProgress());
}

TEST_F(AutoUnlockTest, ALockedNextEpisodeIsBoughtWithCoinsAndReported)
{
    // 10 coins against a price of 5: the purchase goes through, the episode is appended, and the
    // event carries the content version and the access entry.
    access.SetEpisode(102, false);
    Progress(0.85f);
    DragDown();

    EXPECT_EQ(access.unlocks, std::vector<int>{102});
    EXPECT_TRUE(wrapper.IsEpisodeLoaded(102));
    EXPECT_EQ(autoUnlock.events, std::vector<std::string>{"102 version=7 entry"});
}

// Each case goes through three stages: a refused purchase at 0.85, no new lookup at 0.9, and the
// popup at 1.0.
TEST_F(AutoUnlockTest, TooFewCoinsAskNothingThenTheEndOfTheEpisodeOpensThePopupOnce)
{
    struct Case {
        const char* name;
        std::optional<int> price;
    };
    // A title without a price is not bought silently either: only the access flag opens.
    for (const Case c : {Case{"price 5, balance 3", 5}, Case{"no price", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        // Clears the refusal remembered from the previous case; without this the second case would
        // not ask again.
        controller.Cancel();
        popups.clear();
        access.lookups.clear();
        access.data->episodePrice = c.price;
        balance = 3;

        Progress(0.85f);
        DragDown();
        EXPECT_TRUE(access.unlocks.empty());
        EXPECT_FALSE(wrapper.IsEpisodeLoaded(102));

        // More progress in the same episode does not repeat the lookup: the log still holds the
        // single "forced" entry.
        Progress(0.9f);
        DragDown();
        EXPECT_EQ(access.lookups, std::vector<std::string>{"forced"});

        // At the end of the episode the popup opens after a cached lookup. The second drag adds
        // neither a popup nor a lookup.
        Progress(1.0f);
        DragDown();
        DragDown();
        EXPECT_EQ(popups, std::vector<std::string>{"102 manual"});
        EXPECT_EQ(access.lookups, (std::vector<std::string>{"forced", "cached"}));
        // The popup is closed and given frames to go away, so the next case starts without one on
        // the stack.
        t.screens.CloseTopPopups();
        t.loop.RunFrames(30);
    }
    EXPECT_TRUE(content.requests.empty());
    EXPECT_TRUE(autoUnlock.events.empty());
}

TEST_F(AutoUnlockTest, MomentumAndAnimatedJumpsNeverTrigger)
{
    // Open next episode and progress beyond 0.8: an ordinary drag would append 102, so only the
    // kind of movement can hold it back.
    access.SetEpisode(102, true);
    Progress(0.95f);

    // The finger lifted: the list still moves by its momentum.
    BeginDrag();
    // Lifting before the first move means that both moves arrive outside a drag.
    EndDrag();
    Move(0.6f);
    Move(0.5f);
    // A jump runs while the finger is down.
    list->jumping = true;
    BeginDrag();
    Move(0.6f);
    Move(0.5f);
    EndDrag();

    EXPECT_TRUE(access.lookups.empty());
    EXPECT_TRUE(content.requests.empty());
}

TEST_F(AutoUnlockTest, ThePreviousEpisodeIsTriedOnlyBelowItsThresholdOnAnUpwardDrag)
{
    struct Case {
        const char* name;
        float progress;
        bool upward;
        bool tries;
    };
    // The limit is strict here too: 0.25 counts, 0.3 does not. The third case is also below 0.8,
    // so the downward drag does not fetch the next episode either.
    const Case cases[] = {
        {"upward below 0.3", 0.25f, true, true},
        {"upward at 0.3", 0.3f, true, false},
        {"downward below 0.3", 0.25f, false, false},
    };
    access.SetEpisode(100, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        access.lookups.clear();
        content.requests.clear();
        controller.Cancel();
        // The first case appends 100, so the comic is loaded again to make 100 a previous episode
        // that is not loaded yet.
        wrapper.Initialize(Testing::MakeToon(5, "comic", 4), 101);
        Progress(c.progress);
        if (c.upward)
            DragUp();
        else
            DragDown();
        EXPECT_EQ(content.requests, c.tries ? std::vector<int>{100} : std::vector<int>{});
    }
}

TEST_F(AutoUnlockTest, APreviousEpisodeThatCannotBeBoughtOpensThePopupWhenPulledPastTheTop)
{
    // Locked, with 0 coins against a price of 5: the purchase is impossible, but the drag up to
    // 0.6 opens nothing yet.
    access.SetEpisode(100, false);
    balance = 0;
    Progress(0.1f);
    DragUp();
    EXPECT_TRUE(popups.empty());

    // The popup waits for a position above 1, the top of the list; here the second move reaches
    // 1.05.
    BeginDrag();
    Move(0.9f);
    Move(1.05f);
    EndDrag();
    EXPECT_EQ(popups, std::vector<std::string>{"100 manual"});
}

TEST_F(AutoUnlockTest, AFailingLookupIsRetriedOncePerGestureOrSecond)
{
    access.answerNothing = true;
    Progress(0.85f);

    BeginDrag();
    // Several moves in one direction, one frame each; all but the first must be held back from
    // asking again.
    for (float position = 0.6f; position > 0.3f; position -= 0.05f)
        Move(position);
    EXPECT_EQ(access.lookups.size(), 1U) << "one drag gesture, less than a second";

    // A second on the loop's clock lifts the hold within the same drag. Of the two moves that
    // follow, only one asks.
    t.loop.Advance(1000);
    Move(0.2f);
    Move(0.1f);
    EXPECT_EQ(access.lookups.size(), 2U) << "a second later in the same drag";
    EndDrag();

    // A new gesture asks at once, with no wait for another second.
    DragDown();
    EXPECT_EQ(access.lookups.size(), 3U) << "the next drag gesture";
    EXPECT_TRUE(content.requests.empty());
}

TEST_F(AutoUnlockTest, NoConnectionAsksNothingAndTriesAgainLater)
{
    access.SetEpisode(102, true);
    // Being offline stops the attempt before the lookup and is not remembered as a refusal: once
    // connected, the same drag works without new progress.
    connected = false;
    Progress(0.85f);
    DragDown();
    EXPECT_TRUE(access.lookups.empty());

    connected = true;
    DragDown();
    EXPECT_TRUE(wrapper.IsEpisodeLoaded(102));
}

// Two appends of 102 compete: the attempt's own, due after the purchase, and one started directly
// by the test. The attempt's append is refused, so it must not report an event.
TEST_F(AutoUnlockTest, AnAppendRefusedBecauseAnotherRunsIsNoSuccess)
{
    access.SetEpisode(102, false);
    access.holdUnlock = true;
    content.hold = true;
    Progress(0.85f);
    DragDown();
    // Fatal on failure, since the held unlock is dereferenced below.
    ASSERT_TRUE(access.pendingUnlock);
    EXPECT_TRUE(controller.IsRequestInProgress());

    // The open flow's own append of the same episode starts while the coins are spent.
    Platform::Task<> openFlowAppend = controller.RequestAndAppendEpisode(102);
    access.pendingUnlock->TrySetResult(true);
    t.loop.RunFrames(1);

    // The attempt is over although the other append still waits for its fetch, so the flag follows
    // the attempt and not that append.
    EXPECT_TRUE(autoUnlock.events.empty());
    EXPECT_FALSE(controller.IsRequestInProgress());
    EXPECT_EQ(content.requests, std::vector<int>{102}) << "only the open flow's append fetched";

    // Now the remaining append finishes, and the list is refreshed once, not twice.
    content.pending->TrySetResult();
    t.loop.RunFrames(1);
    EXPECT_TRUE(openFlowAppend.IsCompletedSuccessfully());
    EXPECT_TRUE(wrapper.IsEpisodeLoaded(102));
    EXPECT_EQ(list->refreshes, 1);
}

TEST_F(AutoUnlockTest, AFailedFetchFailsTheAppendAndAllowsTheNext)
{
    content.hold = true;
    Platform::Task<> first = controller.RequestAndAppendEpisode(102);
    // The fetch is already pending when the call returns, so it can be failed right away; the
    // error reaches the caller through the task.
    content.pending->TrySetException(std::make_exception_ptr(std::runtime_error("refused")));
    t.loop.RunFrames(1);
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_FALSE(wrapper.IsEpisodeLoaded(102));

    // The failed append has to give up its place, or this second one would be refused as running
    // alongside it.
    content.hold = false;
    Platform::Task<> second = controller.RequestAndAppendEpisode(102);
    t.loop.RunFrames(1);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(wrapper.IsEpisodeLoaded(102));
}

TEST_F(AutoUnlockTest, AnAttemptEndingAfterTheReaderReloadedIsDiscarded)
{
    access.SetEpisode(102, false);
    access.holdUnlock = true;
    Progress(0.85f);
    DragDown();
    // Cancelled while the purchase is pending. Its later success must neither report an event nor
    // leave the controller marked as busy.
    controller.Cancel();
    access.pendingUnlock->TrySetResult(true);
    t.loop.RunFrames(1);

    EXPECT_FALSE(controller.IsRequestInProgress());
    EXPECT_TRUE(autoUnlock.events.empty());
}

} // namespace
} // namespace Orvane::Reader
