/*
 * Checks the path of an error from the logger or the engine log through the process-wide queue to
 * a recording crash reporter. A line logged through Vessik arrives twice, because both hooks see
 * it: first as a plain line from the logger's event, then as an exception from the engine log,
 * which is why many tests expect two entries for one call. The tests differ mainly in when the
 * crash reporter is handed over: before logging, after it, during it, or not at all. Since hooks,
 * queue and drop count are static, the fixture installs them before a test and shuts them down
 * afterwards.
 */
#include "src/core/logging/LogsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "platform/runtime/Loop.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/core/logging/CrashReporterRecorder_testsupport.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::Logging {
namespace {

class LogsControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests log errors on purpose, so the default sink is off while they run.
        Platform::EngineLog::SetDefaultSinkEnabled(false);
        LogsController::StaticInitialize();
    }
    void TearDown() override
    {
        // Also empties the queue, resets the drop count and clears the hooked flag; without that
        // the next SetUp would install no hooks and would find leftovers from this test.
        LogsController::Shutdown();
        Platform::EngineLog::SetDefaultSinkEnabled(true);
    }

    std::shared_ptr<CrashReporterRecorder> reporter = std::make_shared<CrashReporterRecorder>();
};

TEST_F(LogsControllerTest, ErrorBeforeReadyQueuesLineThenExceptionAndSendsBothInOrder)
{
    // Emit raises the event before it writes to the engine log, so the line is queued ahead of the
    // exception made from the same text.
    Vessik::LogError("M", "C");

    const auto cached = LogsController::CachedEntries();
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[0].message, "[C] M");
    EXPECT_EQ(cached[0].exception, nullptr);
    ASSERT_NE(cached[1].exception, nullptr);
    EXPECT_STREQ(cached[1].exception->what(), "[C] M");
    EXPECT_TRUE(reporter->Entries().empty());

    LogsController::OnCrashReporterReady(reporter);

    const auto sent = reporter->Entries();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, "log");
    EXPECT_EQ(sent[0].text, "[C] M");
    EXPECT_EQ(sent[1].kind, "QuilloraException");
    EXPECT_EQ(sent[1].text, "[C] M");
    EXPECT_TRUE(LogsController::CachedEntries().empty());
}

TEST_F(LogsControllerTest, QueuedErrorKeepsItsFramesAndTheCrashReporterGetsThemAsText)
{
    // Logged on a thread that is gone by the time the crash reporter takes the entry.
    std::thread worker([] { Vessik::LogError("from a worker", "Worker"); });
    worker.join();
    const auto cached = LogsController::CachedEntries();
    ASSERT_EQ(cached.size(), 2u);
    ASSERT_NE(cached[1].exception, nullptr);
    // The copy constructor asks the source for its trace, so the frames become text here, on the
    // main thread. The queue shares this exception object, so the crash reporter later reads the
    // same stored text.
    const QuilloraException copy = *cached[1].exception;

    LogsController::OnCrashReporterReady(reporter);

    const auto sent = reporter->Entries();
    ASSERT_EQ(sent.size(), 2u);
    const std::string& trace = sent[1].stackTrace;
    EXPECT_NE(trace, "");
    // Errors keep only our own frames: the thread's start in the C runtime and the logging
    // machinery are left out, as set when the line was logged.
    EXPECT_EQ(trace.find("libc.so"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("EngineLog"), std::string::npos) << trace;
    EXPECT_EQ(copy.StackTrace(), trace);
    EXPECT_STREQ(copy.what(), "[Worker] from a worker");
}

TEST_F(LogsControllerTest, AfterReadyEntriesGoStraightToTheCrashReporter)
{
    LogsController::OnCrashReporterReady(reporter);
    // With the crash reporter ready, the logging thread itself drains the queue before LogError
    // returns, so the checks below need no waiting.
    Vessik::LogError("late", "Channel");
    EXPECT_TRUE(LogsController::CachedEntries().empty());
    ASSERT_EQ(reporter->Entries().size(), 2u);
    EXPECT_EQ(reporter->Entries()[0].text, "[Channel] late");
}

TEST_F(LogsControllerTest, OnlyErrorsAssertsAndExceptionsOfTheEngineAreForwarded)
{
    // These calls go to the engine log directly and raise no logger event, so each forwarded one
    // gives a single exception and no line. Of the five, the handler's type filter lets three
    // through.
    Platform::EngineLog::Log("info line");
    Platform::EngineLog::LogWarning("warning line");
    Platform::EngineLog::LogAssert("assert line");
    Platform::EngineLog::LogException(std::runtime_error("thrown"));
    Platform::EngineLog::LogError("error line");
    LogsController::OnCrashReporterReady(reporter);

    std::vector<std::string> texts;
    for (const auto& entry : reporter->Entries()) {
        EXPECT_EQ(entry.kind, "QuilloraException");
        texts.push_back(entry.text);
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "assert line");
    // Searched for rather than compared, as the engine decides how the text of an exception is
    // laid out.
    EXPECT_NE(texts[1].find("thrown"), std::string::npos);
    EXPECT_EQ(texts[2], "error line");
}

// No switch is defined in this file, so the header falls back to errors only. The two function
// calls depend on the switches the library was built with, the macros on those seen here.
TEST_F(LogsControllerTest, InfoAndWarningCallsOfTheShippedBuildProduceNothing)
{
    std::atomic<int> events{0};
    auto subscription = Vessik::SubscribeLogMessageReceived(
        [&](Platform::LogType, const std::string&, const std::string&) { ++events; });
    std::atomic<int> engineLines{0};
    auto engineHook = Platform::EngineLog::AddCallback(
        [&](const std::string&, const std::string&, Platform::LogType) { ++engineLines; });
    // Counts how often the argument is built. A disabled macro names it only inside sizeof, so the
    // count must stay 0 for both macros.
    int evaluated = 0;
    auto expensive = [&] {
        ++evaluated;
        return std::string("text");
    };

    Vessik::Log("info");
    Vessik::LogWarning("warning");
    VESSIK_LOG(expensive(), "C");
    VESSIK_LOG_WARNING(expensive());
    // Handed over before the checks, so that an entry queued by mistake would show up in the
    // recorder.
    LogsController::OnCrashReporterReady(reporter);

    EXPECT_EQ(evaluated, 0);
    EXPECT_EQ(events.load(), 0);
    EXPECT_EQ(engineLines.load(), 0);
    EXPECT_TRUE(reporter->Entries().empty());

    // The counterpart: an enabled macro calls Emit, evaluates its argument once and raises the
    // event once, which shows that the zeros above do not come from a dead subscription.
    VESSIK_LOG_ERROR(expensive(), "C");
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(events.load(), 1);
}

TEST_F(LogsControllerTest, ErrorFromAWorkerThreadArrives)
{
    std::thread([] { Platform::EngineLog::LogError("worker before ready"); }).join();
    LogsController::OnCrashReporterReady(reporter);
    // The temporary thread is joined at once, so this entry has been sent by the time the recorder
    // is read.
    std::thread([] { Platform::EngineLog::LogError("worker after ready"); }).join();

    const auto sent = reporter->Entries();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].text, "worker before ready");
    EXPECT_EQ(sent[1].text, "worker after ready");
}

TEST_F(LogsControllerTest, EntriesRacingTheHandOverAreNeitherLostNorReordered)
{
    constexpr int Threads = 4;
    // 4 threads with 150 lines each make 600 entries, under the limit of 1000, so a missing entry
    // cannot be blamed on the bound.
    constexpr int PerThread = 150; // below the queue bound even if all arrive before ready
    std::atomic<int> started{0};
    std::vector<std::thread> writers;
    writers.reserve(Threads);
    for (int t = 0; t < Threads; ++t) {
        writers.emplace_back([t, &started] {
            ++started;
            for (int i = 0; i < PerThread; ++i)
                Platform::EngineLog::LogError(std::to_string(t) + ":" + std::to_string(i));
        });
    }
    // Holds the hand-over back until each writer runs, so that it falls among their log calls
    // rather than before them.
    while (started.load() < Threads)
        std::this_thread::yield();
    LogsController::OnCrashReporterReady(reporter);
    // Joined before reading: a writer may be the current sender and still be delivering entries
    // queued by the others. Once the writers are done, no sender is left and the queue must be
    // empty.
    for (auto& writer : writers)
        writer.join();

    std::map<int, std::vector<int>> byThread;
    for (const auto& entry : reporter->Entries()) {
        // Splits a text such as "2:17" into thread 2 and number 17. Order is checked per thread
        // only, since the interleaving between threads is not fixed.
        const auto colon = entry.text.find(':');
        byThread[std::stoi(entry.text.substr(0, colon))].push_back(std::stoi(entry.text.substr(colon + 1)));
    }
    ASSERT_EQ(byThread.size(), static_cast<std::size_t>(Threads));
    for (const auto& [thread, numbers] : byThread) {
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(PerThread)) << thread;
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << thread;
    }
    EXPECT_TRUE(LogsController::CachedEntries().empty());
}

TEST_F(LogsControllerTest, QueueIsBoundedAndDropsTheOldest)
{
    const std::size_t total = LogsController::MaxCachedEntries + 5;
    for (std::size_t i = 0; i < total; ++i)
        LogsController::RegisterInCache("line " + std::to_string(i), nullptr);
    LogsController::RegisterInCache(std::nullopt, nullptr); // neither: never queued

    const auto cached = LogsController::CachedEntries();
    ASSERT_EQ(cached.size(), LogsController::MaxCachedEntries);
    EXPECT_EQ(cached.front().message, "line 5");
    EXPECT_EQ(cached.back().message, "line " + std::to_string(total - 1));
    EXPECT_EQ(LogsController::DroppedEntriesCount(), 5u);
}

TEST_F(LogsControllerTest, EmptyLinesAreDroppedWhenSent)
{
    // An empty string still counts as a message, so it takes a place in the queue; it is skipped
    // only when the entry is sent.
    LogsController::RegisterInCache(std::string(), nullptr);
    LogsController::RegisterInCache(std::string("kept"), nullptr);
    LogsController::OnCrashReporterReady(reporter);
    ASSERT_EQ(reporter->Entries().size(), 1u);
    EXPECT_EQ(reporter->Entries()[0].text, "kept");
}

TEST_F(LogsControllerTest, AfterShutdownNothingIsForwardedOrQueued)
{
    LogsController::OnCrashReporterReady(reporter);
    LogsController::Shutdown();
    // Both hooks are gone by now, so neither call reaches the queue. An empty recorder alone would
    // not prove that, hence the check of the queue as well.
    Vessik::LogError("gone", "C");
    Platform::EngineLog::LogError("gone too");
    EXPECT_TRUE(reporter->Entries().empty());
    EXPECT_TRUE(LogsController::CachedEntries().empty());
    EXPECT_FALSE(LogsController::IsInitialized());
}

TEST_F(LogsControllerTest, SdkCompletionWithFalseStillCountsAsReady)
{
    Platform::Loop loop;
    Platform::TaskCompletionSource<bool> sdk;
    LogsController controller;
    Vessik::LogError("queued", "C");
    // The source has no result yet, so the hand-over behind the await cannot have happened.
    auto initialization = controller.InitializeAsync(sdk.GetTask(), reporter);
    EXPECT_FALSE(LogsController::IsInitialized());

    sdk.TrySetResult(false);
    // Runs the loop so that the awaiting coroutine can resume; the limit keeps a lost completion
    // from hanging the test.
    loop.RunUntil([&] { return initialization.IsCompleted(); }, 10000);

    EXPECT_TRUE(initialization.IsCompletedSuccessfully());
    EXPECT_TRUE(LogsController::IsInitialized());
    EXPECT_EQ(reporter->Entries().size(), 2u);
}

TEST_F(LogsControllerTest, FailedSdkCompletionKeepsEverythingQueued)
{
    Platform::Loop loop;
    Platform::TaskCompletionSource<bool> sdk;
    LogsController controller;
    auto initialization = controller.InitializeAsync(sdk.GetTask(), reporter);

    // The await rethrows this, which skips the hand-over: the task ends faulted and the crash
    // reporter stays unknown to the controller.
    sdk.TrySetException(std::make_exception_ptr(std::runtime_error("sdk failed")));
    loop.RunUntil([&] { return initialization.IsCompleted(); }, 10000);
    Vessik::LogError("after failure", "C");

    EXPECT_TRUE(initialization.IsFaulted());
    EXPECT_FALSE(LogsController::IsInitialized());
    EXPECT_TRUE(reporter->Entries().empty());
    // The error gives two entries, line and exception; a lower bound leaves room for further
    // errors logged along the way.
    EXPECT_GE(LogsController::CachedEntries().size(), 2u);
}

TEST_F(LogsControllerTest, StaticInitializeHooksOnlyOnce)
{
    // SetUp has already installed the hooks, so this call must return early. A second pair of
    // hooks would turn the two entries below into four.
    LogsController::StaticInitialize();
    LogsController::OnCrashReporterReady(reporter);
    Vessik::LogError("once", "C");
    EXPECT_EQ(reporter->Entries().size(), 2u);
}

} // namespace
} // namespace Orvane::Logging
