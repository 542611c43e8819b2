/*
 * Drives WhenAll and WhenAny with coroutines that finish at chosen times on a Loop the test
 * advances by hand, so the order of completion is exact. List order and finishing order differ on
 * purpose, to show which of them decides the result.
 */
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform;

namespace {
Task<int> FailAfter(double ms, std::string message)
{
    co_await Delay(ms);
    throw std::runtime_error(message);
}
Task<int> ValueAfter(double ms, int value)
{
    co_await Delay(ms);
    co_return value;
}
// For faulted tasks only, since std::rethrow_exception needs a non-null pointer.
std::string MessageOf(const TaskBase& task)
{
    try {
        std::rethrow_exception(task.Exception());
    } catch (const std::exception& e) {
        return e.what();
    }
}
} // namespace

TEST(WhenAll, WaitsForEveryTaskAndGivesValuesInListOrder)
{
    Loop loop;
    Task<std::vector<int>> all =
        WhenAll(std::vector<Task<int>>{ValueAfter(300, 3), ValueAfter(100, 1), Task<int>::FromResult(0)});
    // The clock is at 200: the 100 ms task is done, the 300 ms one is not. The next 100 completes
    // it.
    loop.Advance(200);
    EXPECT_FALSE(all.IsCompleted());
    loop.Advance(100);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.GetResult(), (std::vector<int>{3, 1, 0}));
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsCompletedSuccessfully());
}

TEST(WhenAll, ReportsTheFirstFailureInListOrderAfterAllFinished)
{
    Loop loop;
    TaskCompletionSource<int> pending;
    // "third" fails at 100 and "second" at 200, yet the earlier place in the list wins.
    std::vector<Task<int>> tasks{ValueAfter(10, 1), FailAfter(200, "second"), FailAfter(100, "third"),
                                 pending.GetTask()};
    Task<std::vector<int>> all = WhenAll(tasks);
    loop.Advance(300);
    EXPECT_FALSE(all.IsCompleted()); // still waits for the pending one
    pending.TrySetResult(4);
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_EQ(MessageOf(all), "second");

    TaskCompletionSource<> canceled;
    canceled.TrySetCanceled();
    // Delay(0) completes at once, so this task has failed before WhenAll sees it and no Advance is
    // needed.
    Task<> mixed = WhenAll(std::vector<Task<>>{canceled.GetTask(), Task<>(FailAfter(0, "fault"))});
    EXPECT_TRUE(mixed.IsFaulted()); // a fault wins over a cancellation
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{canceled.GetTask(), Task<>::CompletedTask()}).IsCanceled());
}

TEST(WhenAny, GivesTheFirstToFinish)
{
    Loop loop;
    Task<std::size_t> any =
        WhenAny(std::vector<Task<int>>{ValueAfter(300, 0), FailAfter(100, "first"), ValueAfter(200, 2)});
    loop.Advance(150);
    ASSERT_TRUE(any.IsCompletedSuccessfully());
    // The task at index 1 ends first, at 100. Its failure counts as finishing, so WhenAny itself
    // succeeds.
    EXPECT_EQ(any.GetResult(), 1u);

    // Index 0 is still waiting and both others are done, so the lower of the two is given.
    EXPECT_EQ(WhenAny(std::vector<Task<>>{Delay(10), Task<>::CompletedTask(), Task<>::CompletedTask()}).GetResult(),
              1u);
    EXPECT_TRUE(WhenAny(std::vector<Task<int>>{}).IsFaulted());
}
