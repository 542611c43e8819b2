/*
 * Checks how tasks start, suspend, finish, fail and get dropped, using small coroutines that write
 * to a trace or return a count. Tests without a Loop rely on a main-thread completion resuming the
 * waiter inside the TrySetResult call. Those with a Loop drive time and queued work themselves
 * through Advance and RunFrame, or destroy the loop to see that waiting work is dropped unrun.
 */
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/runtime/ScopedSwitch.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// Records "start" during the call itself and "resumed" once the await is passed, so the trace
// shows how far the coroutine got. The trace is held by pointer and must outlive the frame.
Task<int> AddAfter(Task<int> first, std::vector<std::string>* trace)
{
    trace->push_back("start");
    int value = co_await first;
    trace->push_back("resumed");
    co_return value + 1;
}

Task<> Throwing(Task<> gate)
{
    co_await gate;
    throw std::runtime_error("boom");
}

// Each awaited task is already complete, so await_ready returns true and the loop stays in one
// frame without suspending.
Task<int> ChainOfCompleted(int depth)
{
    int total = 0;
    for (int i = 0; i < depth; ++i)
        total += co_await Task<int>::FromResult(1);
    co_return total;
}

// The level below starts and finishes inside the call, so the await finds its result ready. Depth
// 2 gives 0, then 1, then 2.
Task<int> Recurse(int depth)
{
    if (depth == 0)
        co_return 0;
    int below = co_await Recurse(depth - 1);
    co_return below + 1;
}

} // namespace

TEST(Task, RunsSynchronouslyUntilFirstIncompleteAwait)
{
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    Task<int> task = AddAfter(source.GetTask(), &trace);
    EXPECT_EQ(trace, std::vector<std::string>{"start"});
    EXPECT_FALSE(task.IsCompleted());

    // Resumes the coroutine before returning, which is why the trace has grown by the next line
    // and 41 has become 42.
    source.TrySetResult(41);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "resumed"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), 42);
}

TEST(Task, CompletedAwaitDoesNotSuspend)
{
    std::vector<std::string> trace;
    Task<int> task = AddAfter(Task<int>::FromResult(1), &trace);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 2);
}

TEST(Task, ExceptionsTravelThroughAwaits)
{
    TaskCompletionSource<> gate;
    Task<> failing = Throwing(gate.GetTask());
    // The exception is thrown during this call but ends up in the promise of the failing task, not
    // in the caller.
    gate.TrySetResult();
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.GetResult(), std::runtime_error);
    EXPECT_NE(failing.Exception(), nullptr);
}

TEST(Task, LongChainsDoNotGrowTheStack)
{
    Task<int> task = ChainOfCompleted(100000);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 100000);
    EXPECT_EQ(Recurse(2000).GetResult(), 2000);
}

TEST(Task, DelayCompletesExactlyWhenTheClockReachesIt)
{
    Loop loop;
    Task<> delay = Delay(5000);
    // Stops one unit short of 5000, so the two checks pin the exact boundary.
    loop.Advance(4999);
    EXPECT_FALSE(delay.IsCompleted());
    loop.Advance(1);
    EXPECT_TRUE(delay.IsCompletedSuccessfully());
}

TEST(Task, ForgetLogsFailureAndLoopGoesOn)
{
    Loop loop;
    auto quiet = QuietDefaultLogSink();
    std::vector<std::string> messages;
    // Needs a named variable: destroying the Subscription would end the callback before the
    // failure is logged.
    Subscription hook = EngineLog::AddCallback([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Exception)
            messages.push_back(m);
    });
    TaskCompletionSource<> gate;
    // The task handle is gone after this statement; the continuation added by Forget keeps the
    // state for the later report.
    Throwing(gate.GetTask()).Forget();
    gate.TrySetResult();
    loop.RunFrames(2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("boom"), std::string::npos);
}

TEST(Task, DestroyingLoopDropsWaitingCoroutines)
{
    std::vector<std::string> trace;
    {
        Loop loop;
        // The trace is passed as a parameter because a coroutine frame copies its parameters but
        // not the captures of a lambda.
        auto waiter = [](std::vector<std::string>* t) -> Task<> {
            co_await Delay(1000);
            t->push_back("resumed");
        };
        waiter(&trace).Forget();
    }
    EXPECT_TRUE(trace.empty());
}

TEST(TaskCompletionSource, AsynchronousContinuationsRunFromTheQueue)
{
    Loop loop;
    std::vector<std::string> trace;
    TaskCompletionSource<int> source(TaskCreationOptions::RunContinuationsAsynchronously);
    Task<int> task = AddAfter(source.GetTask(), &trace);
    EXPECT_TRUE(source.TrySetResult(1));
    // The first call has claimed the task although its continuation has not run yet, so the value
    // stays 1 and the result is 1 + 1 = 2.
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_EQ(trace.size(), 1u);
    loop.RunFrame();
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_EQ(task.GetResult(), 2);
}

TEST(TaskCompletionSource, CompletionFromAnotherThreadResumesOnTheMainThread)
{
    Loop loop;
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    auto awaiter = [](Task<int> t, std::thread::id* on) -> Task<int> {
        int v = co_await t;
        *on = std::this_thread::get_id();
        co_return v;
    };
    Task<int> task = awaiter(source.GetTask(), &resumedOn);
    // The lambda captures a copy of the source, which counts as a further producer of the same
    // task.
    std::thread completer([source]() mutable { source.TrySetResult(5); });
    completer.join();
    // After the join the value is stored, but the status changes only when the posted publication
    // runs in the next frame.
    EXPECT_FALSE(task.IsCompleted());
    loop.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 5);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

namespace {
// Counts the destruction of the coroutine frame that holds it.
struct FrameGuard {
    std::shared_ptr<int> count;
    ~FrameGuard() { ++*count; }
};
} // namespace

TEST(TaskCompletionSource, DroppedSourceCancelsItsTaskAndReleasesItsWaiters)
{
    auto destroyed = std::make_shared<int>(0);
    Task<> outer;
    {
        TaskCompletionSource<> source;
        auto waiter = [](Task<> t, std::shared_ptr<int> count) -> Task<> {
            FrameGuard guard{count};
            co_await t;
        };
        // The outer task ends cancelled either way: a resumed frame lets the cancellation escape,
        // and a frame destroyed while waiting releases its promise unclaimed.
        outer = waiter(source.GetTask(), destroyed);
    }
    EXPECT_EQ(*destroyed, 1); // the waiting frame ended, not leaked
    EXPECT_TRUE(outer.IsCanceled());
}

TEST(Task, CanceledCoroutineAndTaskConversions)
{
    auto canceling = []() -> Task<int> {
        throw OperationCanceledException();
        // Never reached, but it makes the lambda a coroutine; without it the exception would leave
        // the call instead of cancelling the task.
        co_return 0;
    };
    Task<int> canceled = canceling();
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_EQ(canceled.Exception(), nullptr);
    canceled.Forget(); // not an error

    Task<> asVoid = Task<int>::FromResult(3);
    EXPECT_TRUE(asVoid.IsCompletedSuccessfully());
    EXPECT_THROW(Task<int>().IsCompleted(), std::logic_error);
    // Kept in a variable so that the task is still pending when GetResult is called; it throws
    // instead of waiting.
    TaskCompletionSource<int> pending;
    EXPECT_THROW(pending.GetTask().GetResult(), std::logic_error);
}

TEST(Loop, DestroyingTheLoopDropsQueuedAndCrossThreadWork)
{
    std::vector<std::string> trace;
    {
        Loop loop;
        TaskCompletionSource<int> async(TaskCreationOptions::RunContinuationsAsynchronously);
        AddAfter(async.GetTask(), &trace).Forget();
        async.TrySetResult(1); // continuation queued for the next frame
        TaskCompletionSource<int> remote;
        AddAfter(remote.GetTask(), &trace).Forget();
        std::thread completer([remote]() mutable { remote.TrySetResult(2); });
        // Joining inside the block ensures the publication has been posted before the loop is
        // destroyed. Both sources are claimed by then, so their destruction cancels nothing.
        completer.join();
    }
    // One "start" per coroutine and no "resumed": neither the queued continuation nor the posted
    // publication ran.
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "start"}));
}
