/*
 * Runs a real notifier on a hand-driven loop and checks which queued actions began, and in what
 * order, through a shared journal. A ScriptedAction writes its name when it is run, then stays
 * pending until the test completes its source or the token is cancelled, so the test decides how
 * long one notice holds the queue. The fixture also collects error logs, which lets the failure
 * test look for the transaction id.
 */
#include "src/commerce/notifier/BankNotifier.h"

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/Scene.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/UiBlocker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

// An action the test finishes by hand, or one that fails at once.
class ScriptedAction final : public IBankNotifierAction {
public:
    ScriptedAction(TransactionData transaction, std::vector<std::string>& journal, std::string name, bool throws)
        : _transaction(std::move(transaction)), _journal(journal), _name(std::move(name)), _throws(throws)
    {
    }
    const TransactionData& Transaction() const override { return _transaction; }
    Platform::Task<> RunAsync(Platform::CancellationToken token) override
    {
        // The name is recorded before the throw, so a failing action also shows up in the journal
        // as having been started.
        _journal.push_back(_name);
        if (_throws)
            throw std::runtime_error("no popup template");
        _cancelled = token.Register([source = done]() mutable { source.TrySetCanceled(); });
        return done.GetTask();
    }
    Platform::TaskCompletionSource<> done;

private:
    TransactionData _transaction;
    std::vector<std::string>& _journal;
    std::string _name;
    bool _throws;
    Platform::CancellationRegistration _cancelled;
};

class BankNotifierTest : public ::testing::Test {
protected:
    BankNotifierTest()
    {
        logs = Vessik::SubscribeLogMessageReceived(
            [this](Platform::LogType type, const std::string& message, const std::string&) {
                if (type == Platform::LogType::Error)
                    errors.push_back(message);
            });
    }
    // The journal and the error list are declared after the notifier and therefore destroyed
    // before it. Disposing in the destructor body happens while both still exist.
    ~BankNotifierTest() override { notifier.Dispose(); }

    void Advance(int ms)
    {
        // Time moves in steps of 50 ms and rounds up: Advance(120) runs three steps, 150 ms in
        // all.
        for (int done = 0; done < ms; done += 50)
            loop.Advance(50);
    }

    ScriptedAction* Add(const std::string& id, const std::string& name, bool throws = false)
    {
        auto action = std::make_unique<ScriptedAction>(TransactionData{id, "r", "coins.100"}, journal, name, throws);
        // Ownership moves to the notifier on the next line, so the pointer is taken first. Use it
        // only while the action is still queued or running.
        ScriptedAction* raw = action.get();
        notifier.Enqueue(std::move(action));
        return raw;
    }

    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Node& canvas = scene.CreateNode("Canvas");
    UiBlocker& blocker = UiBlocker::CreateUnder(canvas);
    Platform::Container container;
    BankNotifier notifier{blocker, container};
    std::vector<std::string> journal;
    std::vector<std::string> errors;
    Platform::Subscription logs;
};

// A notice that fails is logged and the ones behind it still run; the queue is not left running.
TEST_F(BankNotifierTest, AFailingActionIsLoggedAndTheQueueGoesOn)
{
    Add("GPA.1", "broken", true);
    ScriptedAction* next = Add("GPA.2", "next");
    loop.RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"broken", "next"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GPA.1"), std::string::npos) << errors[0];
    next->done.TrySetResult();
    loop.RunFrames(2);
    EXPECT_FALSE(notifier.IsRunning());
    // This time nothing waits behind the failing action, so the queue has to stop by way of the
    // failure itself.
    Add("GPA.3", "after", true);
    loop.RunFrames(2);
    EXPECT_EQ(journal.back(), "after") << "a new notice starts the queue again";
    EXPECT_FALSE(notifier.IsRunning());
}

// One at a time, none while the blocker shows, and a newer notice replaces a waiting one.
TEST_F(BankNotifierTest, ActionsWaitForTheBlockerRunOneAtATimeAndANewerNoticeReplacesAWaitingOne)
{
    const int owner = 0;
    blocker.Block(&owner);
    Advance(1000);
    ASSERT_TRUE(blocker.IsBlocked());
    ScriptedAction* first = Add("GPA.1", "first");
    Add("GPA.2", "older");
    Add("GPA.2", "newer");
    Advance(500);
    EXPECT_TRUE(journal.empty());
    blocker.Unblock(&owner);
    Advance(1000);
    EXPECT_EQ(journal, std::vector<std::string>{"first"});
    // Same id as the action now running, so it has to queue instead of replacing it. Once "first"
    // completes, "newer" starts and stays pending, which leaves "again" as the one waiting.
    Add("GPA.1", "again");
    first->done.TrySetResult();
    loop.RunFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "newer"}));
    EXPECT_EQ(notifier.WaitingCount(), 1u) << "the running one was not replaced";
}

} // namespace
} // namespace Orvane::Commerce
