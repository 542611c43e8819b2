/*
 * Exercises the log's hooks under concurrency and the per-type stack trace settings. Messages are
 * logged from worker threads or the test thread, and hooks record what arrived in captured locals
 * that the test then checks. Hooks, sink flag and trace settings are process-wide, so each hook
 * filters on its own message text or is ended within its test, and changed settings are put back.
 * Threads are joined before their results are compared.
 */
#include "platform/runtime/EngineLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace Platform;
using namespace std::chrono_literals;

// Silences stderr while a test runs. Hooks still receive every entry, because Write checks the
// sink flag only around its own printing.
class EngineLogTest : public ::testing::Test {
protected:
    void SetUp() override { EngineLog::SetDefaultSinkEnabled(false); }
    void TearDown() override { EngineLog::SetDefaultSinkEnabled(true); }
};

// A hook's owner is destroyed right after unsubscribing; a thread that was inside the hook at
// that moment must have left it by then.
TEST_F(EngineLogTest, UnsubscribingWaitsForAHookRunningOnAnotherThread)
{
    std::atomic<bool> entered{false}, resetting{false}, left{false}, probeSeen{false};
    Subscription hook = EngineLog::AddCallback([&](const std::string& message, const std::string&, LogType) {
        if (message == "probe") {
            probeSeen = true;
            return;
        }
        if (message != "from the worker")
            return;
        entered = true;
        // Holds the worker inside the hook until the owner is about to call Reset.
        while (!resetting)
            std::this_thread::yield();
        // Still busy until the owner's Reset has taken the hook off the list (a probe logged
        // from a third thread no longer reaches it), so Reset is past that point and must wait.
        do {
            probeSeen = false;
            // The probe needs a fresh thread: this one is already in a callback, so anything it
            // logged would skip the hooks and the loop would end at once. The join makes probeSeen
            // final before it is tested.
            std::thread([] { EngineLog::LogWarning("probe"); }).join();
        } while (probeSeen);
        left = true;
    });
    std::thread worker([] { EngineLog::LogWarning("from the worker"); });
    // Without this wait, Reset could remove the hook before the worker had picked it up, and left
    // would stay false.
    while (!entered)
        std::this_thread::yield();
    // Must come before Reset: the hook spins on this flag while Reset waits for the hook, so the
    // opposite order would deadlock.
    resetting = true;
    hook.Reset();
    EXPECT_TRUE(left) << "Reset returned while the hook was still running";
    worker.join();
}

TEST_F(EngineLogTest, AHookMayUnsubscribeItselfAndIsNotCalledAgain)
{
    int calls = 0;
    // Shared so that the callback can hold its own subscription, which exists only once
    // AddCallback has returned.
    auto hook = std::make_shared<Subscription>();
    *hook = EngineLog::AddCallback([&calls, hook](const std::string&, const std::string&, LogType) {
        ++calls;
        // Runs inside the callback, so Reset discounts this thread's own entry instead of waiting
        // for itself. Write holds a reference to the entry, which keeps the lambda alive until it
        // returns.
        hook->Reset();
    });
    EngineLog::LogError("first");
    EngineLog::LogError("second");
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineLogTest, EveryThreadReachesTheHooksWhileOthersSubscribe)
{
    // Atomic because four threads run the same hook at the same time.
    std::atomic<int> seen{0};
    Subscription counter = EngineLog::AddCallback([&](const std::string& message, const std::string&, LogType type) {
        if (message == "count me" && type == LogType::Warning)
            ++seen;
    });
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i)
                EngineLog::LogWarning("count me");
        });
    for (int i = 0; i < 200; ++i) {
        // Subscribes and unsubscribes in each pass, changing the list while the writers log. Write
        // iterates over a copy made under the lock, so these changes cannot make it skip the
        // counter.
        Subscription churn = EngineLog::AddCallback([](const std::string&, const std::string&, LogType) {});
    }
    for (auto& thread : threads)
        thread.join();
    // 4 threads times 200 messages, none lost or delivered twice.
    EXPECT_EQ(seen, 800);
}

TEST_F(EngineLogTest, StackTracesFollowTheSettingOfEachTypeAndHooksRunOnTheLoggingThread)
{
    struct Entry {
        std::string stackTrace;
        std::thread::id thread;
    };
    std::optional<Entry> last;
    // Taking the trace as a string symbolises the captured frames, on the thread that logged.
    Subscription hook = EngineLog::AddCallback([&](const std::string& message, const std::string& stackTrace, LogType) {
        if (message == "traced")
            last = Entry{stackTrace, std::this_thread::get_id()};
    });
    struct Case {
        LogType type;
        StackTraceLogType setting;
    };
    // The Log case also shows that info entries reach hooks without verbose, which affects only
    // stderr.
    const Case cases[] = {
        {LogType::Warning, StackTraceLogType::None},     {LogType::Warning, StackTraceLogType::Full},
        {LogType::Error, StackTraceLogType::ScriptOnly}, {LogType::Error, StackTraceLogType::None},
        {LogType::Log, StackTraceLogType::Full},
    };
    for (const Case& c : cases) {
        const StackTraceLogType previous = EngineLog::GetStackTraceLogType(c.type);
        EngineLog::SetStackTraceLogType(c.type, c.setting);
        // Cleared so that an entry from the previous case cannot pass for this one.
        last.reset();
        std::thread worker([&] { EngineLog::Write(c.type, "traced"); });
        // Read before the join, since a joined thread object no longer reports its id.
        const std::thread::id workerId = worker.get_id();
        worker.join();
        // Restored ahead of the assertion below, which leaves the test when it fails.
        EngineLog::SetStackTraceLogType(c.type, previous);

        ASSERT_TRUE(last.has_value());
        EXPECT_EQ(last->thread, workerId);
        // A scoped enum has no stream output, so failure messages print its number.
        const int setting = static_cast<int>(c.setting);
        // A thread's frames end in the C library; only the full trace keeps them.
        const bool libraryFrames = last->stackTrace.find("libc.so") != std::string::npos;
        switch (c.setting) {
        case StackTraceLogType::None:
            EXPECT_EQ(last->stackTrace, "") << setting;
            break;
        case StackTraceLogType::ScriptOnly:
            EXPECT_NE(last->stackTrace, "") << setting;
            EXPECT_FALSE(libraryFrames) << last->stackTrace;
            break;
        case StackTraceLogType::Full:
            EXPECT_TRUE(libraryFrames) << last->stackTrace;
            break;
        }
    }
    // Each type keeps its own setting.
    const StackTraceLogType exception = EngineLog::GetStackTraceLogType(LogType::Exception);
    const StackTraceLogType assertSetting = EngineLog::GetStackTraceLogType(LogType::Assert);
    // Picks a value that differs from Exception's, so a shared slot would show. With Exception at
    // ScriptOnly, Assert becomes Full and Exception must still read ScriptOnly.
    EngineLog::SetStackTraceLogType(LogType::Assert, exception == StackTraceLogType::Full ? StackTraceLogType::None
                                                                                          : StackTraceLogType::Full);
    EXPECT_EQ(EngineLog::GetStackTraceLogType(LogType::Exception), exception);
    EngineLog::SetStackTraceLogType(LogType::Assert, assertSetting);
}
