/*
 * Checks Loop frame by frame: each test builds its own loop, starts waits or registers handlers on
 * it, drives frames and looks at what ran. Most loops use the manual clock, so delays come due by
 * exact arithmetic and not by how long the test takes. Waits such as Delay and NextFrame take no
 * loop argument, so the loop is constructed before they are called. Worker and descriptor tests
 * depend on real I/O or threads and therefore run frames until a condition holds or a time limit
 * passes.
 */
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Worker.h"
#include "platform/runtime/ScopedSwitch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Platform;

TEST(Loop, RunsPhasesInTheDocumentedOrder)
{
    Loop loop;
    std::vector<int> order;
    std::vector<Subscription> handlers;
    // Registered from the last phase to the first, so an order that merely followed registration
    // would give 11 down to 0 and fail.
    for (int i = FramePhaseCount - 1; i >= 0; --i)
        handlers.push_back(loop.AddPhaseHandler(static_cast<FramePhase>(i), [&order, i] { order.push_back(i); }));
    // The marker -1 stands for the queue drain, which has to come before phase 0.
    loop.Post([&] { order.push_back(-1); });
    loop.RunFrame();
    std::vector<int> expected{-1};
    for (int i = 0; i < FramePhaseCount; ++i)
        expected.push_back(i);
    EXPECT_EQ(order, expected);
}

TEST(Loop, HandlersAddedOrRemovedDuringAPhaseTakeEffectSafely)
{
    Loop loop;
    std::vector<std::string> calls;
    Subscription late;
    Subscription second;
    Subscription first = loop.AddPhaseHandler(FramePhase::Update, [&] {
        calls.push_back("first");
        second.Reset(); // removed before its turn: skipped
        // Without this check the second frame would replace the subscription with a new one, whose
        // handler would have to wait yet another frame.
        if (!late.IsActive())
            late = loop.AddPhaseHandler(FramePhase::Update, [&] { calls.push_back("late"); });
    });
    second = loop.AddPhaseHandler(FramePhase::Update, [&] { calls.push_back("second"); });
    loop.RunFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    loop.RunFrame();
    // The handler added in frame one gets its first turn in frame two, after "first".
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
    first.Reset();
    late.Reset();
    loop.RunFrame();
    EXPECT_EQ(calls.size(), 3u);
}

TEST(Loop, AHandlerFailureIsLoggedAndTheFrameGoesOn)
{
    Loop loop;
    // Kept in a named variable because the destructor turns the sink back on; a discarded
    // temporary would do so at once.
    auto quiet = QuietDefaultLogSink();
    int errors = 0;
    Subscription hook = EngineLog::AddCallback(
        [&](const std::string&, const std::string&, LogType type) { errors += type == LogType::Exception; });
    bool laterRan = false;
    Subscription a = loop.AddPhaseHandler(FramePhase::Update, [] { throw std::runtime_error("bad handler"); });
    Subscription b = loop.AddPhaseHandler(FramePhase::Update, [&] { laterRan = true; });
    loop.RunFrame();
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(laterRan);
}

TEST(Loop, ClockFollowsAdvanceAndTimeScale)
{
    Loop loop;
    EXPECT_EQ(Loop::Current(), &loop);
    loop.Advance(100);
    loop.SetTimeScale(0.5);
    // Scaled time gains 0.1 s from the first step and 200 ms × 0.5 = 0.1 s from this one, giving
    // 0.2 s against 0.3 s unscaled.
    loop.Advance(200);
    EXPECT_EQ(loop.FrameCount(), 2);
    EXPECT_DOUBLE_EQ(loop.UnscaledDeltaTime(), 0.2);
    EXPECT_DOUBLE_EQ(loop.DeltaTime(), 0.1);
    EXPECT_DOUBLE_EQ(loop.UnscaledTime(), 0.3);
    EXPECT_DOUBLE_EQ(loop.Time(), 0.2);
    EXPECT_DOUBLE_EQ(loop.RealtimeSinceStartup(), 0.3);
    loop.SetManualFrameStep(10);
    // Three steps of 10 ms take unscaled time from 0.3 s to 0.33 s and the frame count from 2 to
    // 5.
    loop.RunFrames(3);
    EXPECT_EQ(loop.FrameCount(), 5);
    EXPECT_DOUBLE_EQ(loop.UnscaledTime(), 0.33);
}

TEST(Loop, DelaysRunOnTheClockTheyAskFor)
{
    Loop loop;
    loop.SetTimeScale(0.5);
    Task<> scaled = Delay(5000, {}, DelayType::Scaled);
    Task<> real = Delay(5000, {}, DelayType::Realtime);
    loop.Advance(4999);
    EXPECT_FALSE(real.IsCompleted());
    loop.Advance(1);
    EXPECT_TRUE(real.IsCompletedSuccessfully());
    EXPECT_FALSE(scaled.IsCompleted()); // 2500 ms of scaled time so far
    // Adds another 2500 ms of scaled time, which brings the total to exactly the 5000 ms asked
    // for.
    loop.Advance(5000);
    EXPECT_TRUE(scaled.IsCompletedSuccessfully());

    // A zero delay is already complete when returned; no frame has to run.
    EXPECT_TRUE(Delay(0).IsCompletedSuccessfully());
}

TEST(Loop, FrameWaitsCompleteInTheirFrame)
{
    Loop loop;
    Task<> next = NextFrame();
    Task<> third = WaitForFrames(3);
    Task<> endOfFrame = WaitForEndOfFrame();
    int counter = 0;
    // Update comes before Coroutines, so the poll in frame two already sees the counter at 2.
    Task<> until = WaitUntil([&] { return counter >= 2; });
    Subscription count = loop.AddPhaseHandler(FramePhase::Update, [&] { ++counter; });
    EXPECT_FALSE(next.IsCompleted());
    EXPECT_FALSE(endOfFrame.IsCompleted());

    loop.RunFrame();
    EXPECT_TRUE(next.IsCompleted());
    EXPECT_TRUE(endOfFrame.IsCompleted());
    EXPECT_FALSE(third.IsCompleted());
    EXPECT_FALSE(until.IsCompleted());
    loop.RunFrame();
    EXPECT_TRUE(until.IsCompleted());
    EXPECT_FALSE(third.IsCompleted());
    loop.RunFrame();
    EXPECT_TRUE(third.IsCompleted());

    // The counter is 3 here and becomes 4 in the next frame's Update, so the predicate first
    // throws when polled in that frame. The exception ends up in the task.
    Task<> failing = WaitUntil([&]() -> bool {
        if (counter > 3)
            throw std::runtime_error("predicate");
        return false;
    });
    loop.RunFrame();
    EXPECT_TRUE(failing.IsFaulted());
}

TEST(Loop, EndOfFrameAskedDuringAFrameCompletesInThatFrame)
{
    Loop loop;
    Task<> waited;
    Task<> askedTooLate;
    Subscription ask = loop.AddPhaseHandler(FramePhase::Update, [&] {
        if (!waited.IsValid())
            waited = WaitForEndOfFrame();
    });
    Subscription late = loop.AddPhaseHandler(FramePhase::Destroy, [&] {
        // Asks only once: Destroy follows EndOfFrame, so asking again in frame two would put a
        // fresh, incomplete wait in place of the finished one.
        if (!askedTooLate.IsValid())
            askedTooLate = WaitForEndOfFrame();
    });
    loop.RunFrame();
    EXPECT_TRUE(waited.IsCompleted());
    EXPECT_FALSE(askedTooLate.IsCompleted());
    loop.RunFrame();
    EXPECT_TRUE(askedTooLate.IsCompleted());
}

TEST(Loop, PostFromAnotherThreadRunsOnTheMainThread)
{
    Loop loop;
    std::thread::id ranOn;
    std::thread poster([&] { loop.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first guarantees the item is queued before the frame drains the queue.
    poster.join();
    loop.RunFrame();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

namespace {
// The pointer is written after the await, so its target must outlive the task.
Task<int> ParseOnWorker(std::thread::id* resumedOn)
{
    int value = co_await RunOnWorker([] { return 6 * 7; });
    *resumedOn = std::this_thread::get_id();
    co_return value;
}
} // namespace

TEST(Loop, WorkerResultsResumeOnTheMainThread)
{
    Loop loop;
    std::thread::id resumedOn;
    Task<int> task = ParseOnWorker(&resumedOn);
    // The worker finishes in real time, so a fixed number of frames could end too early; 20000 ms
    // is only the upper limit.
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 20000));
    EXPECT_EQ(task.GetResult(), 42);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());

    Task<> failing = RunOnWorker([] { throw std::runtime_error("decode"); });
    ASSERT_TRUE(loop.RunUntil([&] { return failing.IsCompleted(); }, 20000));
    EXPECT_TRUE(failing.IsFaulted());

    CancellationTokenSource cancelled;
    cancelled.Cancel();
    EXPECT_TRUE(RunOnWorker([] { return 1; }, cancelled.Token()).IsCanceled());
}

TEST(Loop, QuitStopsRun)
{
    Loop loop;
    Subscription quit = loop.AddPhaseHandler(FramePhase::Update, [&] {
        // The count already includes the running frame, so it reads 3 during the third Update, and
        // Run stops with it at 3.
        if (loop.FrameCount() == 3)
            loop.Quit();
    });
    loop.Run();
    EXPECT_EQ(loop.FrameCount(), 3);
    Loop other;
    other.Run(4);
    EXPECT_EQ(other.FrameCount(), 4);
}

TEST(Loop, AWatchedDescriptorIsServedInTheWaitBetweenFramesUntilItsWatchEnds)
{
    Loop loop{ClockMode::Real};
    // Pacing at 1000 frames per second leaves a wait of up to 1 ms between frames, in which the
    // descriptor can be served.
    loop.SetTargetFrameRate(1000);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    std::vector<std::string> seen;
    Subscription watch;
    watch = loop.WatchReadable(pipe[0], [&] {
        char c = 0;
        (void)!::read(pipe[0], &c, 1);
        seen.push_back(std::string(1, c) + (loop.IsInFrame() ? " in a frame" : " between frames"));
        watch.Reset(); // ending its own watch from inside is safe
    });
    // Two bytes per frame but one read per call keep the pipe readable, so a watch that outlived
    // its Reset would add more entries.
    Subscription update = loop.AddPhaseHandler(FramePhase::Update, [&] { (void)!::write(pipe[1], "ab", 2); });
    loop.Run(3);
    EXPECT_EQ(seen, std::vector<std::string>{"a between frames"});
    ::close(pipe[0]);
    ::close(pipe[1]);
}

// Both serve the descriptor; with the clock held nothing that waits for time becomes due, so a
// test can wait for I/O alone.
TEST(Loop, RunUntilServesWatchedDescriptorsWhileItWaits)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "clock held" : "clock follows");
        Loop loop;
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        int served = 0;
        Subscription watch = loop.WatchReadable(pipe[0], [&] {
            char c = 0;
            served += static_cast<int>(::read(pipe[0], &c, 1));
        });
        bool fired = false;
        // So short that the slightest movement of scaled time makes it due, which exposes a held
        // clock that creeps.
        loop.AddTimer(0.001, DelayType::Scaled, [&] { fired = true; });
        const double before = loop.Time();
        const std::int64_t frames = loop.FrameCount();
        ASSERT_EQ(::write(pipe[1], "x", 1), 1);
        // Asking for 20 more frames as well as the byte gives the timer many chances to fire
        // wrongly.
        const auto done = [&] { return served == 1 && loop.FrameCount() >= frames + 20; };
        EXPECT_TRUE(held ? loop.RunUntilClockHeld(done, 10000) : loop.RunUntil(done, 10000));
        if (held) {
            EXPECT_EQ(loop.Time(), before);
            EXPECT_FALSE(fired);
            // One millisecond is well past the 0.001 ms delay, so the timer firing now shows it
            // was still pending and not lost.
            loop.Advance(1);
            EXPECT_TRUE(fired);
        }
        ::close(pipe[0]);
        ::close(pipe[1]);
    }
}
