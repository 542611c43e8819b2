/*
 * Checks how cancellation reaches waiting coroutines, registered callbacks, linked sources and
 * timed cancels. Effects are read back right after Cancel returns, because callbacks run
 * synchronously inside it. Tests that involve time create a Loop and move its clock with Advance,
 * so the milliseconds passed in decide the outcome.
 */
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;

namespace {
// Catches the exception inside the coroutine, so a cancelled wait still completes normally, with a
// result. The token is taken by value because the caller passes a temporary that the suspended
// frame outlives.
Task<std::string> WaitAndReport(CancellationToken token)
{
    try {
        co_await Delay(5000, token);
        co_return "finished";
    } catch (const OperationCanceledException&) {
        co_return "canceled";
    }
}
} // namespace

TEST(Cancellation, WakesAWaitingDelayWithTheCancellationException)
{
    Loop loop;
    CancellationTokenSource source;
    Task<std::string> task = WaitAndReport(source.Token());
    loop.Advance(1000);
    EXPECT_FALSE(task.IsCompleted());
    source.Cancel();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), "canceled");

    // The token is already cancelled, so the task comes back cancelled without a clock step.
    Task<> direct = Delay(100, source.Token());
    EXPECT_TRUE(direct.IsCanceled());
    EXPECT_THROW(direct.GetResult(), OperationCanceledException);
}

TEST(Cancellation, CallbacksRunOnceNewestFirstAndRegistrationsEnd)
{
    CancellationTokenSource source;
    std::vector<int> calls;
    CancellationRegistration first = source.Token().Register([&] { calls.push_back(1); });
    CancellationRegistration second = source.Token().Register([&] { calls.push_back(2); });
    CancellationRegistration removed = source.Token().Register([&] { calls.push_back(3); });
    // Left registered, this newest callback would run first and give 3, 2, 1.
    removed.Reset();
    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
    // Register runs this one at once, so the list ends as 2, 1, 4.
    CancellationRegistration late = source.Token().Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls.back(), 4);
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), OperationCanceledException);
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

TEST(Cancellation, LinkedSourcesFollowAnyParentUntilDisposed)
{
    CancellationTokenSource a;
    CancellationTokenSource b;
    CancellationTokenSource linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());

    CancellationTokenSource parent;
    CancellationTokenSource child = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
    CancellationToken childToken = child.Token();
    // Cuts the link, so the parent's later Cancel no longer reaches the child's token.
    child.Dispose();
    parent.Cancel();
    EXPECT_FALSE(childToken.IsCancellationRequested());
    child.Cancel(); // ignored once disposed
    EXPECT_FALSE(childToken.IsCancellationRequested());

    CancellationTokenSource already;
    already.Cancel();
    EXPECT_TRUE(CancellationTokenSource::CreateLinkedTokenSource({already.Token()}).IsCancellationRequested());
}

TEST(Cancellation, CancelAndDisposeAndCancelAfter)
{
    Loop loop;
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    // Cancelling must precede disposing, since a disposed source ignores Cancel.
    source.CancelAndDispose();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(source.IsDisposed());

    CancellationTokenSource timed;
    timed.CancelAfter(300);
    // Stops 1 ms short of 300; the next step reaches it exactly.
    loop.Advance(299);
    EXPECT_FALSE(timed.IsCancellationRequested());
    loop.Advance(1);
    EXPECT_TRUE(timed.IsCancellationRequested());
}
