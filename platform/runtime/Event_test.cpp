/*
 * Checks what an event does when its list changes around or during a raise: handlers that
 * unsubscribe, subscribe, throw or destroy the event itself. Handlers leave traces in counters or
 * a call list, which show who ran and in what order.
 */
#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Platform;

TEST(Event, SurvivesUnsubscribingAndSubscribingDuringARaise)
{
    Event<int> event;
    std::vector<std::string> calls;
    Subscription second;
    Subscription added;
    // The first raise covers the three entries present at its start, so the one added here waits
    // for the second. Removals only mark entries dead until the raise ends, and Invoke runs a
    // copy, so a handler may end itself.
    Subscription first = event.Subscribe([&](int) {
        calls.push_back("first");
        first.Reset(); // itself
        second.Reset(); // a later one: skipped in this raise
        added = event.Subscribe([&](int) { calls.push_back("added"); });
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    Subscription third = event.Subscribe([&](int v) { calls.push_back("third" + std::to_string(v)); });

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third1"}));
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"third2", "added"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, RemoveThenAddKeepsOneSubscriptionPerKey)
{
    struct Listener {
        int calls = 0;
        void OnChanged() { ++calls; }
        // Adds 100 rather than 1, so a single total shows how often each method ran.
        void OnOther() { calls += 100; }
    } listener;
    Event<> event;
    for (int i = 0; i < 3; ++i) {
        // Finds nothing on the first pass, then removes the handler added by the pass before, so
        // one remains.
        event.Remove(Handler<>::Bind(&listener, &Listener::OnChanged));
        event.Add(Handler<>::Bind(&listener, &Listener::OnChanged));
    }
    event.Add(Handler<>::Bind(&listener, &Listener::OnOther));
    event.Invoke();
    // 1 + 100; three piled-up OnChanged handlers would give 103.
    EXPECT_EQ(listener.calls, 101);
    EXPECT_TRUE(event.Remove(Handler<>::Bind(&listener, &Listener::OnOther)));
    EXPECT_FALSE(event.Remove(Handler<>::Bind(&listener, &Listener::OnOther)));

    int keyed = 0;
    event.Add(&keyed, [&] { ++keyed; });
    event.Add(&keyed, [&] { ++keyed; }); // duplicates allowed, as added
    // Matches by key alone and removes just one of the two.
    EXPECT_TRUE(event.Remove(&keyed));
    event.Invoke();
    EXPECT_EQ(keyed, 1);
    EXPECT_EQ(listener.calls, 102);

    Handler<> lambda = [&] { ++keyed; };
    const Handler<> copy = lambda; // NOLINT(performance-unnecessary-copy-initialization): the copy is under test
    event.Add(lambda);
    EXPECT_TRUE(event.Remove(copy));
    // A fresh lambda equals neither of the two handlers still subscribed.
    EXPECT_FALSE(event.Remove(Handler<>([&] { ++keyed; })));
}

TEST(Event, SubscriptionsOutliveTheirEventAndHandlersMayDestroyIt)
{
    Subscription orphan;
    {
        Event<> event;
        orphan = event.Subscribe([] {});
    }
    orphan.Reset(); // the event is gone: nothing to do

    auto owned = std::make_unique<Event<>>();
    int after = 0;
    // Invoke keeps the shared state alive while the event is destroyed. Clear marks the entries
    // dead, so the second handler is skipped.
    owned->Add([&] { owned.reset(); });
    owned->Add([&] { ++after; });
    owned->Invoke();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(Event, AHandlerExceptionReachesTheRaiser)
{
    Event<> event;
    event.Add([] { throw std::runtime_error("handler"); });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    int calls = 0;
    // Drops the throwing handler, which would otherwise stop the next raise too.
    event.Clear();
    event.Add([&] { ++calls; });
    event.Invoke();
    EXPECT_EQ(calls, 1);
}
