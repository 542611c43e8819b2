#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/runtime/ScopedSwitch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Platform;

namespace {

// Counts its destruction, so a test sees whether a coroutine frame ended.
struct FrameGuard {
    std::shared_ptr<int> count;
    ~FrameGuard() { ++*count; }
};

Task<std::string> Outcome(Task<> task, std::shared_ptr<int> ended)
{
    FrameGuard guard{ended};
    try {
        co_await task;
        co_return "succeeded";
    } catch (const OperationCanceledException&) {
        co_return "canceled";
    }
}

Task<> WaitFor(Task<> task)
{
    co_await task;
}

} // namespace

// Every way the producer of a task can go away without completing it ends the task as
// cancelled, so whoever waits is released instead of waiting for ever.
TEST(BrokenPromise, EveryLostProducerCompletesTheTaskAsCancelled)
{
    struct Case {
        const char* name;
        std::function<Task<>()> make;
    };
    const std::vector<Case> cases = {
        {"a dropped source",
         [] {
             TaskCompletionSource<> source;
             return source.GetTask();
         }},
        {"the last of several copies dropped",
         [] {
             TaskCompletionSource<> source;
             TaskCompletionSource<> copy = source;
             TaskCompletionSource<> moved = std::move(copy);
             return source.GetTask();
         }},
        {"a source dropped on another thread",
         [] {
             auto source = std::make_unique<TaskCompletionSource<>>();
             Task<> task = source->GetTask();
             std::thread([s = std::move(source)]() mutable { s.reset(); }).join();
             return task;
         }},
        {"a coroutine whose awaited work was dropped",
         [] {
             TaskCompletionSource<> stopped;
             stopped.LeavePendingForGood();
             return WaitFor(stopped.GetTask());
         }},
    };
    for (const Case& c : cases) {
        Loop loop;
        auto ended = std::make_shared<int>(0);
        Task<std::string> outcome = Outcome(c.make(), ended);
        loop.RunFrame();
        ASSERT_TRUE(outcome.IsCompleted()) << c.name;
        EXPECT_EQ(outcome.GetResult(), "canceled") << c.name;
        EXPECT_EQ(*ended, 1) << c.name;
    }
}

TEST(BrokenPromise, WaitersResumeFromTheQueueNotInsideTheProducersDestructor)
{
    Loop loop;
    auto ended = std::make_shared<int>(0);
    std::optional<TaskCompletionSource<>> source(std::in_place);
    Task<> task = source->GetTask();
    Task<std::string> outcome = Outcome(task, ended);
    source.reset();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(outcome.IsCompleted());
    loop.RunFrame();
    ASSERT_TRUE(outcome.IsCompleted());
    EXPECT_EQ(outcome.GetResult(), "canceled");
}

TEST(BrokenPromise, WhenAllOnCompletedAndForgetEndOverADroppedSource)
{
    Loop loop;
    auto quiet = QuietDefaultLogSink();
    int logged = 0;
    Subscription hook = EngineLog::AddCallback([&](const std::string&, const std::string&, LogType) { ++logged; });

    std::optional<TaskCompletionSource<int>> dropped(std::in_place);
    TaskCompletionSource<int> kept;
    Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{kept.GetTask(), dropped->GetTask()});
    bool observed = false;
    dropped->GetTask().OnCompleted([&] { observed = true; });
    Task<>(dropped->GetTask()).Forget();
    dropped.reset();
    kept.TrySetResult(1);
    loop.RunFrame();

    EXPECT_TRUE(all.IsCanceled());
    EXPECT_TRUE(observed);
    EXPECT_EQ(logged, 0) << "a cancellation is not a failure";
}

// The deliberate exception: a call stopped for good never resumes its caller, also
// once its source is gone; the waiting frame is destroyed unresumed (not leaked), and
// only the task of that destroyed frame then ends, as cancelled.
TEST(BrokenPromise, ACallLeftPendingForGoodNeverResumesItsWaiters)
{
    Loop loop;
    auto ended = std::make_shared<int>(0);
    Task<> task;
    Task<std::string> outcome;
    {
        TaskCompletionSource<> source;
        source.LeavePendingForGood();
        task = source.GetTask();
        outcome = Outcome(task, ended);
    }
    loop.RunFrames(2);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(*ended, 1);
    ASSERT_TRUE(outcome.IsCanceled());
    EXPECT_THROW(outcome.GetResult(), OperationCanceledException) << "the waiter resumed and returned a value";
}

TEST(CancellationLifetime, DestroyingOrReplacingASourceCancelsItsTokens)
{
    struct Case {
        const char* name;
        std::function<void(std::optional<CancellationTokenSource>&)> end;
    };
    const std::vector<Case> cases = {
        {"destroyed", [](auto& source) { source.reset(); }},
        {"disposed, then destroyed",
         [](auto& source) {
             source->Dispose();
             source.reset();
         }},
        {"replaced by another source", [](auto& source) { *source = CancellationTokenSource(); }},
    };
    for (const Case& c : cases) {
        Loop loop;
        std::optional<CancellationTokenSource> source(std::in_place);
        CancellationToken token = source->Token();
        auto ended = std::make_shared<int>(0);
        Task<std::string> waiting = Outcome(Delay(5000, token), ended);
        c.end(source);
        EXPECT_TRUE(token.IsCancellationRequested()) << c.name;
        EXPECT_FALSE(waiting.IsCompleted()) << c.name << ": resumed inside the destructor";
        loop.RunFrame();
        ASSERT_TRUE(waiting.IsCompleted()) << c.name;
        EXPECT_EQ(waiting.GetResult(), "canceled") << c.name;
    }
}

TEST(CancellationLifetime, WorkGuardedByAnOwnersTokenNeverTouchesTheDestroyedOwner)
{
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): Count takes no reference.
    struct Owner {
        int frames = 0;
        CancellationTokenSource lifetime;
        static Task<> Count(Owner* self, CancellationToken token)
        {
            for (;;) {
                co_await NextFrame(token);
                ++self->frames;
            }
        }
    };
    Loop loop;
    auto owner = std::make_unique<Owner>();
    Task<> counting = Owner::Count(owner.get(), owner->lifetime.Token());
    loop.RunFrames(3);
    EXPECT_EQ(owner->frames, 3);
    owner.reset(); // under ASan a resumption into the freed owner fails here
    loop.RunFrames(3);
    EXPECT_TRUE(counting.IsCanceled());
}

TEST(CancellationLifetime, CancelAfterFromAnotherThreadStartsItsTimerOnTheLoop)
{
    Loop loop;
    CancellationTokenSource source;
    std::thread([&] { source.CancelAfter(100); }).join();
    loop.Advance(0); // the posted timer starts in this frame's queue drain
    EXPECT_FALSE(source.IsCancellationRequested());
    loop.Advance(99);
    EXPECT_FALSE(source.IsCancellationRequested());
    loop.Advance(1);
    EXPECT_TRUE(source.IsCancellationRequested());
}

#ifndef NDEBUG
TEST(MainThreadDeathTest, MainThreadOnlyOperationsStopWhenCalledFromAnotherThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void(Loop&)> call;
    };
    const std::vector<Case> cases = {
        {"a loop timer", [](Loop& loop) { loop.AddTimer(10, DelayType::Scaled, [] {}); }},
        {"an event raise",
         [](Loop&) {
             Event<> event;
             event.Add([] {});
             event.Invoke();
         }},
        {"a task continuation",
         [](Loop&) {
             TaskCompletionSource<> source;
             source.GetTask().OnCompleted([] {});
         }},
    };
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                Loop loop;
                std::thread([&] { c.call(loop); }).join();
            },
            "main-thread only")
            << c.name;
    }
}
#endif

// The pooled frame wait behind NextFrame: resumes in the next frame, in await order, and a
// loop that goes away destroys its waiters unresumed.
TEST(FrameWaits, ResumeNextFrameInOrderAndDieWithTheLoop)
{
    std::vector<int> order;
    auto ended = std::make_shared<int>(0);
    auto waiter = [](int id, std::vector<int>* log, std::shared_ptr<int> count) -> Task<> {
        FrameGuard guard{count};
        co_await NextFrame();
        log->push_back(id);
        co_await NextFrame();
        log->push_back(id + 10);
    };
    {
        Loop loop;
        Task<> first = waiter(1, &order, ended);
        Task<> second = waiter(2, &order, ended);
        EXPECT_TRUE(order.empty());
        loop.RunFrame();
        EXPECT_EQ(order, (std::vector<int>{1, 2}));
        EXPECT_EQ(*ended, 0);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "resumed by a loop being destroyed";
    EXPECT_EQ(*ended, 2);
}
