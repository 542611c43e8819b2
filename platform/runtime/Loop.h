#pragma once

#include "platform/runtime/Continuation.h"
#include "platform/runtime/IClock.h"
#include "platform/runtime/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {

template <class T>
class TaskCompletionSource;

// Clock of a delay or timer: scaled time follows TimeScale(); real time does not.
enum class DelayType { Scaled, Realtime };

// The phases of one frame, run in this fixed order by Loop::RunFrame:
//  0. (before the phases) the clock advances and the main-thread queue is drained
//  1. Input       pointer, keys, focus
//  2. Start       pending Start calls of new components
//  3. Update      component Update
//  4. Ticks       container Tick callbacks
//  5. Coroutines  due frame waits, scaled then real-time timers, WaitUntil polls,
//                 then the phase's own handlers
//  6. Tweens
//  7. LateUpdate  component LateUpdate
//  8. LateTicks   container LateTick callbacks
//  9. Layout
// 10. Render
// 11. EndOfFrame  the phase's handlers, then WaitForEndOfFrame waiters
// 12. Destroy     deferred destroys
enum class FramePhase {
    Input,
    Start,
    Update,
    Ticks,
    Coroutines,
    Tweens,
    LateUpdate,
    LateTicks,
    Layout,
    Render,
    EndOfFrame,
    Destroy
};
inline constexpr int FramePhaseCount = 12;

enum class ClockMode {
    Manual, // tests: time moves only through Advance/RunFrames/RunUntil
    Real // the app: time follows the steady clock
};

// The frame loop of the main thread. The most recently constructed live loop is
// Loop::Current(); its constructing thread is the main thread. Destroying a
// loop drops its pending work (queued items, timers, waiters); coroutines that
// waited on it are destroyed, never resumed.
//
// Times are in seconds, delays in milliseconds. Scaled time advances by
// delta × TimeScale(); unscaled and real time by delta.
class Loop final : public IClock {
public:
    using CallbackId = std::uint64_t;

    explicit Loop(ClockMode mode = ClockMode::Manual);
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;
    ~Loop() override;

    static Loop* Current() noexcept;

    // Queues fn for the next frame's queue drain; callable from any thread.
    void Post(std::function<void()> fn);
    void Post(Continuation work);

    // Clock, valid during and between frames.
    double DeltaTime() const noexcept;
    double UnscaledDeltaTime() const noexcept;
    double Time() const noexcept;
    double UnscaledTime() const noexcept;
    double RealtimeSinceStartup() const noexcept override;
    std::int64_t FrameCount() const noexcept;
    double TimeScale() const noexcept;
    void SetTimeScale(double scale);
    int TargetFrameRate() const noexcept;
    // Frames per second Run() paces to in real-clock mode; 0 or less runs unpaced.
    void SetTargetFrameRate(int fps);

    // Handlers of one phase run in the order they were added; a handler added
    // during a phase first runs in the next frame; one removed is skipped.
    [[nodiscard]] Subscription AddPhaseHandler(FramePhase phase, std::function<void()> fn);
    FramePhase CurrentPhase() const noexcept;
    bool IsInFrame() const noexcept;

    // While Run or RunUntil waits for the next frame, fd becoming readable runs onReadable at
    // once (main thread, outside any frame), so I/O moves on in the gap between frames. The
    // handler must consume what made the fd readable. Frames keep their pace.
    [[nodiscard]] Subscription WatchReadable(int fd, std::function<void()> onReadable);

    // Scheduling used by the awaiters. Each returns an id for Cancel; callbacks
    // run on the main thread during the Coroutines or EndOfFrame phase.
    // A timer fires in the first frame whose clock has reached now + ms.
    CallbackId AddTimer(double ms, DelayType type, std::function<void()> fn);
    // Fires in the Coroutines phase of the frame `frames` frames after this one (frames >= 1).
    CallbackId AddFrameCallback(int frames, std::function<void()> fn);
    // Completes the source in the Coroutines phase `frames` frames later (frames >= 1), right
    // after the frame callbacks; the allocation-free form behind NextFrame without a token.
    void AddFrameWaiter(int frames, TaskCompletionSource<void> source);
    // Called in every Coroutines phase until it returns true.
    CallbackId AddPoll(std::function<bool()> poll);
    // Fires in this frame's EndOfFrame phase, or the next frame's when that has passed.
    CallbackId AddEndOfFrameCallback(std::function<void()> fn);
    bool Cancel(CallbackId id);

    // Runs one frame. Exceptions from handlers are logged and the frame goes on.
    void RunFrame();
    // Runs frames until Quit() or until maxFrames frames have run (maxFrames < 0: no limit).
    void Run(std::int64_t maxFrames = -1);
    void Quit() noexcept;
    bool IsQuitRequested() const noexcept;

    // Manual clock only. Moves the clock by ms and runs one frame.
    void Advance(double ms);
    // Runs n frames, each moving the manual clock by the frame step.
    void RunFrames(int n);
    void SetManualFrameStep(double ms);
    double ManualFrameStep() const noexcept;
    // For tests with real I/O: runs frames (the manual clock follows real time)
    // until pred holds or realTimeoutMs of real time passed; true when pred held.
    bool RunUntil(const std::function<bool()>& pred, double realTimeoutMs);
    // The same with the manual clock standing still: frames and I/O go on, nothing that waits
    // for time becomes due meanwhile.
    bool RunUntilClockHeld(const std::function<bool()>& pred, double realTimeoutMs);

    struct Impl;

private:
    std::shared_ptr<Impl> _impl;
};

} // namespace Platform
