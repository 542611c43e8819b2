#pragma once

#include "platform/runtime/Continuation.h"

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

enum class TaskCreationOptions { None, RunContinuationsAsynchronously };

// Shared state behind Task handles. The status, the value and the continuation
// list are touched only on the main thread; other threads claim the completion
// atomically and post the publication to the main thread.
//
// Producers (completion sources and running coroutines) are counted: when the
// last producer goes away without completing (a broken promise), nobody can
// complete the task any more, so it completes as cancelled and its waiters run
// from the main-thread queue (never inside the producer's destructor). A task
// marked LeavePendingForGood instead stays pending and drops its waiters (their
// coroutines destroyed unresumed): the deliberate form of "never completes".
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase() = default;

    TaskStatus Status() const noexcept { return _status; }
    bool IsCompleted() const noexcept { return _status != TaskStatus::Pending; }
    const std::exception_ptr& Exception() const noexcept { return _exception; }

    void SetAsynchronousContinuations(bool value) noexcept { _asyncContinuations = value; }

    void AddProducer() noexcept { _producers.fetch_add(1, std::memory_order_relaxed); }
    // Called from destructors and final awaiters: a broken promise that cannot be delivered (its
    // post to the main thread failed) ends the program there, as an exception escaping them would.
    void ReleaseProducer() noexcept;
    // Main thread only. Once the producers are gone the task stays pending and its
    // waiters are dropped instead of cancelled.
    void LeavePendingForGood() noexcept { _leavePending = true; }

    // Only the first claim may complete the task.
    bool TryClaim() noexcept
    {
        bool expected = false;
        return _claimed.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
    }

    // After a successful claim (value already stored): completes the task and
    // runs or posts the continuations.
    void Publish(TaskStatus status, std::exception_ptr exception);
    // Like Publish from a finishing coroutine: returns the coroutine to transfer
    // to (or a no-op one) instead of resuming it on the stack.
    std::coroutine_handle<> PublishSymmetric(TaskStatus status, std::exception_ptr exception);

    // Completes an unclaimed state at once; for already-finished tasks.
    void CompleteImmediately(TaskStatus status, std::exception_ptr exception) noexcept;

    // Main thread only. Runs at once when the task is already complete.
    void AddContinuation(Continuation continuation);

    // Throws the failure of a completed task.
    void ThrowIfFailed() const;

    // Main thread: finishes a completion that another thread claimed.
    void FinishOnMainThread(TaskStatus status, std::exception_ptr exception);
    // Main thread: a pending task that can no longer complete drops its waiters.
    void DropWaiters() noexcept;

private:
    void BreakPromise();
    std::coroutine_handle<> Finish(TaskStatus status, std::exception_ptr exception, bool symmetric, bool fromQueue);

    TaskStatus _status = TaskStatus::Pending;
    std::exception_ptr _exception;
    bool _asyncContinuations = false;
    bool _abandoned = false;
    bool _leavePending = false;
    std::atomic<int> _producers{0};
    std::atomic<bool> _claimed{false};
    Continuation _first;
    std::vector<Continuation> _more;
};

// While one lives on the main thread, completions post their continuations to
// the main-thread queue instead of running them inline: used where a task
// completes inside a destructor (a cancelling source, a broken promise), so no
// waiter resumes into an object that is being torn down.
class DeferredContinuations {
public:
    DeferredContinuations() noexcept;
    ~DeferredContinuations();
    DeferredContinuations(const DeferredContinuations&) = delete;
    DeferredContinuations& operator=(const DeferredContinuations&) = delete;
    static bool Active() noexcept;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    std::optional<T> value;
};

} // namespace Platform
