/*
 * Drives the connection check on a hand-moved loop clock with a fake sender, so a ping stays open
 * until a test answers or fails it. The fixture turns both events into text lines in one list,
 * which lets a test compare their order and number at once. Some tests start the loop through
 * Initialize, others call single checks so that no repeated ping interferes. The last test builds
 * its own objects because it destroys the service halfway.
 */
#include "src/core/time/InternetConnectionCheckManager.h"

#include "platform/runtime/Loop.h"
#include "src/core/time/TimeDoubles_testsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orvane;
using Orvane::Testing::ManualPingSender;
using Platform::Task;

namespace {

constexpr int Timestamp = 1'709'622'489;

class InternetConnectionCheckManagerTest : public ::testing::Test {
protected:
    InternetConnectionCheckManagerTest()
    {
        // Frames add no time of their own, so measured pings can be compared exactly.
        loop.SetManualFrameStep(0);
        subscriptions.push_back(manager.OnInternetConnectionInitialized().Subscribe(
            [this](int timestamp) { events.push_back("initialized " + std::to_string(timestamp)); }));
        subscriptions.push_back(
            manager.OnInternetConnectionStatusChanged().Subscribe([this](InternetConnectionState state) {
                events.push_back("state " + std::to_string(static_cast<int>(state)));
            }));
    }

    // Answers the pending ping after the given time.
    void Answer(double afterMs, int timestamp)
    {
        loop.Advance(afterMs);
        pings.Last().answer.TrySetResult(timestamp);
    }
    void Fail(const char* message)
    {
        pings.Last().answer.TrySetException(std::make_exception_ptr(std::runtime_error(message)));
    }

    Platform::Loop loop;
    Orvane::Testing::TestDevice device;
    ManualPingSender pings;
    // Declared after the objects it refers to and before the subscriptions, so it is destroyed
    // ahead of the former and after the latter.
    InternetConnectionCheckManager manager{pings, device.info, loop};
    std::vector<std::string> events;
    std::vector<Platform::Subscription> subscriptions;
};

} // namespace

TEST_F(InternetConnectionCheckManagerTest, FirstTimestampInitializesThenOneStateChange)
{
    manager.Initialize();
    ASSERT_EQ(pings.pings.size(), 1u);
    EXPECT_FALSE(pings.Last().showPopupOnFailure);
    Answer(120, Timestamp);
    EXPECT_EQ(manager.LastPing(), 120);
    EXPECT_EQ(manager.ConnectionState(), InternetConnectionState::Active);
    // The timestamp event comes before the state event; state 1 is Active.
    EXPECT_EQ(events, (std::vector<std::string>{"initialized " + std::to_string(Timestamp), "state 1"}));

    // The interval runs from the answer at 120 ms, so the second ping leaves at 5120 ms.
    loop.Advance(5000);
    ASSERT_EQ(pings.pings.size(), 2u);
    Answer(30, Timestamp + 60);
    EXPECT_EQ(events.size(), 2u) << "no second initialisation, no event for an unchanged state";
    EXPECT_EQ(manager.LastPing(), 30);
}

TEST_F(InternetConnectionCheckManagerTest, ResponseTimeClassifiesTheConnection)
{
    struct Case {
        double ms;
        InternetConnectionState state;
    };
    // The first two cases sit on either side of the threshold. The loop was never started, so each
    // answer belongs to the check made just before it.
    for (Case c : {Case{499, InternetConnectionState::Active}, Case{500, InternetConnectionState::Bad},
                   Case{1, InternetConnectionState::Active}, Case{2750, InternetConnectionState::Bad}}) {
        Task<> ping = manager.CheckInternetConnection(false);
        Answer(c.ms, Timestamp);
        EXPECT_TRUE(ping.IsCompletedSuccessfully());
        EXPECT_EQ(manager.LastPing(), static_cast<int>(c.ms));
        EXPECT_EQ(manager.ConnectionState(), c.state) << c.ms << " ms";
    }
}

TEST_F(InternetConnectionCheckManagerTest, TimestampNotAboveZeroChangesNothing)
{
    for (int timestamp : {0, -1}) {
        Task<> ping = manager.CheckInternetConnection(false);
        Answer(100, timestamp);
        EXPECT_TRUE(ping.IsCompletedSuccessfully());
    }
    // Both values are still the initial ones, although 100 ms passed before each answer.
    EXPECT_EQ(manager.ConnectionState(), InternetConnectionState::None);
    EXPECT_EQ(manager.LastPing(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(InternetConnectionCheckManagerTest, TwoFailuresGiveOneEventAndTwoLogLines)
{
    Orvane::Testing::ErrorLines errors{true};
    manager.Initialize();
    Fail("refused");
    loop.Advance(5000);
    ASSERT_EQ(pings.pings.size(), 2u);
    Fail("timed out");
    // State 3 is Inactive; the second failure leaves it as it is and so adds a log line but no
    // event.
    EXPECT_EQ(events, (std::vector<std::string>{"state 3"}));
    EXPECT_EQ(errors.Lines(),
              (std::vector<std::string>{"[InternetConnectionCheckManager] Error getting Ping from serverrefused",
                                        "[InternetConnectionCheckManager] Error getting Ping from servertimed out"}));
}

TEST_F(InternetConnectionCheckManagerTest, NextPingStartsFiveSecondsAfterThePreviousEnded)
{
    manager.Initialize();
    loop.Advance(3000); // a slow ping: the interval counts from its end
    Fail("slow");
    // The failure came at 3000 ms, so nothing is due at 7999 ms and the next ping leaves at 8000
    // ms.
    loop.Advance(4999);
    EXPECT_EQ(pings.pings.size(), 1u);
    loop.Advance(1);
    EXPECT_EQ(pings.pings.size(), 2u);
}

TEST_F(InternetConnectionCheckManagerTest, NoNetworkGivesInactiveWithoutARequest)
{
    device.info.ForceInternetReachability(Platform::NetworkReachability::NotReachable);
    // The result can be read at once, because this path returns before it awaits anything.
    manager.CheckInternetConnection(false).GetResult();
    manager.CheckInternetConnection(false).GetResult();
    EXPECT_TRUE(pings.pings.empty());
    EXPECT_EQ(manager.ConnectionState(), InternetConnectionState::Inactive);
    EXPECT_EQ(events, (std::vector<std::string>{"state 3"}));
}

TEST_F(InternetConnectionCheckManagerTest, AfterDisposalNoEventsNoLogsAndTheLoopStops)
{
    Orvane::Testing::ErrorLines errors{true};
    manager.Initialize();
    manager.Dispose();
    EXPECT_TRUE(pings.pings[0]->token.IsCancellationRequested());
    // Four intervals pass, to show that no further ping follows.
    loop.Advance(20000);
    EXPECT_EQ(pings.pings.size(), 1u);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(InternetConnectionCheckManagerTest, WaitForAnyConnection)
{
    Task<> ping = manager.CheckInternetConnection(false);
    Fail("down");
    // The wait starts at 0 ms while the state is Inactive, so its next look is due at 5000 ms: the
    // answer at 700 ms goes unseen until 4300 ms more have passed.
    Task<> waiting = manager.WaitForAnyConnection({});
    EXPECT_FALSE(waiting.IsCompleted());
    ping = manager.CheckInternetConnection(false);
    Answer(700, Timestamp); // Bad is a connection too
    EXPECT_FALSE(waiting.IsCompleted()) << "looks again only after its interval";
    loop.Advance(4300);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());

    EXPECT_TRUE(manager.WaitForAnyConnection({}).IsCompletedSuccessfully()) << "at once while Bad";

    ping = manager.CheckInternetConnection(false);
    // Back to Inactive, or the next wait would complete at once and leave nothing to cancel.
    Fail("down");
    Platform::CancellationTokenSource cts;
    Task<> cancelled = manager.WaitForAnyConnection(cts.Token());
    cts.Cancel();
    loop.RunFrames(1);
    EXPECT_TRUE(cancelled.IsCanceled());
}

// Destroyed without Dispose while a ping is out and a wait is pending: its own token ends
// both, so nothing resumes into the freed service (ASan sees any touch).
TEST(InternetConnectionCheckManagerLifetime, DestroyedMidPingEndsItsWorkWithoutTouchingIt)
{
    Platform::Loop loop;
    Orvane::Testing::TestDevice device;
    ManualPingSender pings;
    auto manager = std::make_unique<InternetConnectionCheckManager>(pings, device.info, loop);
    manager->Initialize();
    Task<> waiting = manager->WaitForAnyConnection({});
    ASSERT_EQ(pings.pings.size(), 1u);
    const Platform::CancellationToken pingToken = pings.pings[0]->token;
    manager.reset();
    EXPECT_TRUE(pingToken.IsCancellationRequested());
    // The answer is set after the service is gone; a ping resumed by it must see its cancelled
    // token and stop before using a member.
    pings.Last().answer.TrySetResult(Timestamp);
    // The pending wait finds the cancelled lifetime token only when its interval ends, so time has
    // to pass.
    loop.Advance(20000);
    EXPECT_EQ(pings.pings.size(), 1u);
    EXPECT_TRUE(waiting.IsCanceled());
}
