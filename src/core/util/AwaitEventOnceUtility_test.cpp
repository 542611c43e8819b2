/*
 * Checks how a one-shot wait turns an event into a task, with real Platform::Event objects behind
 * the subscribe and unsubscribe callbacks. Count() shows whether the listener is attached, and the
 * task shows whether a raise got through. The three tests cover a raised event, an event that
 * stays silent, and callbacks that throw.
 */
#include "src/core/util/AwaitEventOnceUtility.h"

#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

#include <string>

using Orvane::Utils::AwaitEventOnceUtility;

TEST(AwaitEventOnceUtility, CompletesOnceWithTheFirstRaiseAndUnsubscribes)
{
    Platform::Event<> plain;
    Platform::Task<bool> plainTask =
        AwaitEventOnceUtility::OnceAsync([&](const AwaitEventOnceUtility::Listener& l) { plain.Add(l); },
                                         [&](const AwaitEventOnceUtility::Listener& l) { plain.Remove(l); });
    // The listener is attached by the time OnceAsync returns, so a raise right after the call is
    // not missed.
    EXPECT_EQ(plain.Count(), 1u);
    plain.Invoke();
    // By now the listener has been removed, so this raise must neither reach the finished task nor
    // disturb it.
    plain.Invoke();
    ASSERT_TRUE(plainTask.IsCompletedSuccessfully());
    EXPECT_TRUE(plainTask.GetResult());
    EXPECT_EQ(plain.Count(), 0u);

    Platform::Event<const std::string&> typed;
    using Listener = AwaitEventOnceUtility::TypedListener<const std::string&>;
    Platform::Task<std::string> typedTask = AwaitEventOnceUtility::OnceAsync<const std::string&>(
        [&](const Listener& l) { typed.Add(l); }, [&](const Listener& l) { typed.Remove(l); });
    typed.Invoke("first");
    typed.Invoke("second");
    ASSERT_TRUE(typedTask.IsCompleted());
    // "second" would appear here if a later raise could overwrite the result.
    EXPECT_EQ(typedTask.GetResult(), "first");
    EXPECT_EQ(typed.Count(), 0u);
}

TEST(AwaitEventOnceUtility, StaysPendingAndSubscribedWhileNeverRaised)
{
    Platform::Event<int> event;
    using Listener = AwaitEventOnceUtility::TypedListener<int>;
    Platform::Task<int> task = AwaitEventOnceUtility::OnceAsync<int>([&](const Listener& l) { event.Add(l); },
                                                                     [&](const Listener& l) { event.Remove(l); });
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(event.Count(), 1u);
}

TEST(AwaitEventOnceUtility, SubscribeFailurePropagatesAndUnsubscribeFailureReachesTheRaiser)
{
    auto subscribeFails = [] {
        (void)AwaitEventOnceUtility::OnceAsync(
            [](const AwaitEventOnceUtility::Listener&) { throw std::runtime_error("sub"); },
            [](const AwaitEventOnceUtility::Listener&) {});
    };
    // The exception leaves the OnceAsync call itself; it is not stored in a task.
    EXPECT_THROW(subscribeFails(), std::runtime_error);

    Platform::Event<> event;
    Platform::Task<bool> task = AwaitEventOnceUtility::OnceAsync(
        [&](const AwaitEventOnceUtility::Listener& l) { event.Add(l); },
        [](const AwaitEventOnceUtility::Listener&) { throw std::runtime_error("unsub"); });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    // Still pending although the event was raised: unsubscribing comes before completion, so a
    // throw there leaves the task unfinished.
    EXPECT_FALSE(task.IsCompleted());
}
