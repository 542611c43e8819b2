/*
 * Turns loop callbacks into awaitable tasks. Each wait first settles what needs no waiting, then
 * hands the loop a callback that completes a shared WaitOperation, and last ties the token to that
 * operation. Either the callback or the token ends the wait, and the Try calls on the source let
 * the first of them win.
 */
#include "platform/runtime/Awaiters.h"

#include "platform/runtime/MainThread.h"

#include <stdexcept>
#include <utility>

namespace Platform {

namespace {

// State of one pending wait. The callback kept by the loop owns it, so it goes away when the loop
// drops that callback.
struct WaitOperation {
    TaskCompletionSource<> source;
    Loop::CallbackId id = 0;
    CancellationRegistration registration;

    void Succeed()
    {
        // The token is let go before the task completes, so waiter code that cancels it on
        // resuming no longer reaches this wait.
        registration.Reset();
        source.TrySetResult();
    }
    void Fail(std::exception_ptr exception)
    {
        registration.Reset();
        source.TrySetException(std::move(exception));
    }
};

Task<> NoLoop()
{
    return Task<>::FromException(std::make_exception_ptr(std::logic_error("Waiting needs a live Loop.")));
}

// Wires the token to the operation: cancelling removes the loop callback and
// cancels the task, on the main thread.
void WatchToken(const std::shared_ptr<WaitOperation>& op, Loop& loop, const CancellationToken& token)
{
    if (!token.CanBeCanceled())
        return;
    // Weak, so a long-lived token does not keep finished waits alive. The raw loop pointer is used
    // only after the lock succeeds.
    std::weak_ptr<WaitOperation> weak = op;
    Loop* loopPointer = &loop;
    auto cancel = [weak, loopPointer] {
        if (auto operation = weak.lock()) {
            // The operation is alive only while the loop keeps its callback.
            loopPointer->Cancel(operation->id);
            operation->source.TrySetCanceled();
        }
    };
    // A token may be cancelled from another thread, but the loop's callbacks are removed on the
    // main thread, so the work is posted there.
    op->registration = token.Register([cancel] {
        if (MainThread::IsCurrent())
            cancel();
        else
            MainThread::Post(Continuation(std::function<void()>(cancel)));
    });
}

// schedule receives the loop and the completion callback, and returns the id under which the loop
// can cancel it.
template <class Schedule>
Task<> Wait(const CancellationToken& token, Schedule schedule)
{
    if (token.IsCancellationRequested())
        return Task<>::FromCanceled();
    Loop* loop = Loop::Current();
    if (!loop)
        return NoLoop();
    auto op = std::make_shared<WaitOperation>();
    Task<> task = op->source.GetTask();
    std::function<void()> complete = [op] { op->Succeed(); };
    // The id must be stored before WatchToken, because Register runs the cancel callback at once
    // if the token has been cancelled meanwhile, and that callback uses the id.
    op->id = schedule(*loop, std::move(complete));
    WatchToken(op, *loop, token);
    return task;
}

} // namespace

Task<> Delay(double ms, CancellationToken token, DelayType type)
{
    // Checked before ms, so Delay(0) with a cancelled token is cancelled, not completed.
    if (token.IsCancellationRequested())
        return Task<>::FromCanceled();
    if (ms <= 0)
        return Task<>::CompletedTask();
    return Wait(token, [ms, type](Loop& loop, std::function<void()> complete) {
        return loop.AddTimer(ms, type, std::move(complete));
    });
}

Task<> NextFrame(CancellationToken token)
{
    return WaitForFrames(1, std::move(token));
}

Task<> WaitForFrames(int n, CancellationToken token)
{
    if (token.IsCancellationRequested())
        return Task<>::FromCanceled();
    if (n <= 0)
        return Task<>::CompletedTask();
    if (!token.CanBeCanceled()) {
        // The common await of every animation and poll: no callback, no token wiring.
        Loop* loop = Loop::Current();
        if (!loop)
            return NoLoop();
        TaskCompletionSource<> source;
        Task<> task = source.GetTask();
        loop->AddFrameWaiter(n, std::move(source));
        return task;
    }
    return Wait(token, [n](Loop& loop, std::function<void()> complete) {
        return loop.AddFrameCallback(n, std::move(complete));
    });
}

Task<> WaitForEndOfFrame(CancellationToken token)
{
    return Wait(token, [](Loop& loop, std::function<void()> complete) {
        return loop.AddEndOfFrameCallback(std::move(complete));
    });
}

Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token)
{
    if (token.IsCancellationRequested())
        return Task<>::FromCanceled();
    if (!predicate)
        return Task<>::FromException(std::make_exception_ptr(std::invalid_argument("WaitUntil needs a predicate.")));
    try {
        if (predicate())
            return Task<>::CompletedTask();
    } catch (...) {
        return Task<>::FromException(std::current_exception());
    }
    // Looked up only now, so a predicate that is already true completes without a loop.
    Loop* loop = Loop::Current();
    if (!loop)
        return NoLoop();
    auto op = std::make_shared<WaitOperation>();
    Task<> task = op->source.GetTask();
    // Returning false asks for another check next frame; true ends the poll, after a success and
    // after a throw alike.
    op->id = loop->AddPoll([op, predicate = std::move(predicate)] {
        try {
            if (!predicate())
                return false;
            op->Succeed();
        } catch (...) {
            op->Fail(std::current_exception());
        }
        return true;
    });
    WatchToken(op, *loop, token);
    return task;
}

} // namespace Platform
