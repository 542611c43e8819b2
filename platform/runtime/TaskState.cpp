/*
 * Moves a task from pending to finished and hands its waiters on. A producer claims first and then
 * publishes; off the main thread the publication is posted, so Finish, which stores the outcome
 * and empties the waiter list, runs on the main thread. When the last producer leaves without a
 * claim, BreakPromise either cancels the task through Finish or drops the waiters. AddContinuation
 * queues a waiter only while the task is pending.
 */
#include "platform/runtime/TaskState.h"

#include <exception>

#include "platform/runtime/EngineLog.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/OperationCanceledException.h"

namespace Platform {

namespace {

// An exception from one waiter is logged here, so it neither skips the waiters after it nor
// reaches the code that completed the task.
void RunGuarded(Continuation& work) noexcept
{
    try {
        work.Run();
    } catch (...) {
        EngineLog::LogException(std::current_exception());
    }
}

// Publication of a completion claimed on another thread. Dropped unrun (the
// loop went away), it abandons the waiters instead of leaving them for ever.
struct PublishLater {
    std::shared_ptr<TaskStateBase> state;
    TaskStatus status;
    std::exception_ptr exception;

    PublishLater(std::shared_ptr<TaskStateBase> s, TaskStatus st, std::exception_ptr e)
        : state(std::move(s)), status(st), exception(std::move(e))
    {
    }
    PublishLater(const PublishLater& other) = default;
    // Has to leave other.state null: a destroyed instance that still holds the state drops the
    // waiters of a pending task.
    PublishLater(PublishLater&& other) noexcept
        : state(std::move(other.state)), status(other.status), exception(std::move(other.exception))
    {
    }
    ~PublishLater()
    {
        if (state)
            state->DropWaiters();
    }
    void operator()()
    {
        // Emptying the member first turns the destructor into a no-op, while the local keeps the
        // state alive through the call.
        auto s = std::move(state);
        s->FinishOnMainThread(status, std::move(exception));
    }
};

} // namespace

void TaskStateBase::ReleaseProducer() noexcept
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last producer. A
    // claimed state is skipped because its publication is done or on its way.
    if (_producers.fetch_sub(1, std::memory_order_acq_rel) == 1 && !_claimed.load(std::memory_order_acquire)) {
        try {
            BreakPromise();
        } catch (...) {
            std::terminate();
        }
    }
}

void TaskStateBase::BreakPromise()
{
    if (!MainThread::IsCurrent()) {
        auto self = shared_from_this();
        MainThread::Post(Continuation(std::function<void()>([self] { self->BreakPromise(); })));
        return;
    }
    if (_leavePending) {
        DropWaiters();
        return;
    }
    // Fails when a completion was claimed before this ran, which is possible after the post above;
    // that completion then stands.
    if (!TryClaim())
        return;
    // The producer is usually being destroyed right now, and the waiters may reach back
    // into its owner.
    DeferredContinuations deferred;
    Finish(TaskStatus::Canceled, std::make_exception_ptr(OperationCanceledException()), false, false);
}

namespace {
// A depth and not a flag, so that an inner scope ending leaves an outer one in force.
thread_local int t_deferDepth = 0;
}

DeferredContinuations::DeferredContinuations() noexcept
{
    ++t_deferDepth;
}
DeferredContinuations::~DeferredContinuations()
{
    --t_deferDepth;
}
bool DeferredContinuations::Active() noexcept
{
    return t_deferDepth > 0;
}

void TaskStateBase::DropWaiters() noexcept
{
    if (_status != TaskStatus::Pending)
        return;
    // Set before the waiters go, so that one added during their destruction is dropped too.
    _abandoned = true;
    // Moved out first: destroying a waiting coroutine may reach this state again.
    Continuation first = std::move(_first);
    std::vector<Continuation> more = std::move(_more);
    _more.clear();
}

void TaskStateBase::CompleteImmediately(TaskStatus status, std::exception_ptr exception) noexcept
{
    _claimed.store(true, std::memory_order_release);
    _status = status;
    _exception = std::move(exception);
}

void TaskStateBase::Publish(TaskStatus status, std::exception_ptr exception)
{
    if (!MainThread::IsCurrent()) {
        MainThread::Post(
            Continuation(std::function<void()>(PublishLater(shared_from_this(), status, std::move(exception)))));
        return;
    }
    Finish(status, std::move(exception), false, false);
}

std::coroutine_handle<> TaskStateBase::PublishSymmetric(TaskStatus status, std::exception_ptr exception)
{
    if (!MainThread::IsCurrent()) {
        Publish(status, std::move(exception));
        return std::noop_coroutine();
    }
    return Finish(status, std::move(exception), true, false);
}

void TaskStateBase::FinishOnMainThread(TaskStatus status, std::exception_ptr exception)
{
    Finish(status, std::move(exception), false, true);
}

std::coroutine_handle<> TaskStateBase::Finish(TaskStatus status, std::exception_ptr exception, bool symmetric,
                                              bool fromQueue)
{
    PLATFORM_REQUIRE_MAIN_THREAD("Running task continuations");
    _status = status;
    _exception = std::move(exception);
    // The list is emptied before any waiter runs; with the status already set, a waiter added
    // meanwhile runs at once in AddContinuation.
    Continuation first = std::move(_first);
    std::vector<Continuation> more = std::move(_more);
    _more.clear();
    if (!first)
        return std::noop_coroutine();

    // A completion coming from the queue is not posted a second time.
    if ((_asyncContinuations || DeferredContinuations::Active()) && !fromQueue) {
        MainThread::Post(std::move(first));
        for (Continuation& c : more)
            MainThread::Post(std::move(c));
        return std::noop_coroutine();
    }

    // With waiters A, B and C, first is A and more holds B and C: A runs, the loop runs B, and C
    // is returned for transfer or run last. From here on only locals are used, since a waiter may
    // release the state.
    Continuation* last = more.empty() ? &first : &more.back();
    if (last != &first)
        RunGuarded(first);
    for (std::size_t i = 0; i + 1 < more.size(); ++i)
        RunGuarded(more[i]);
    if (symmetric && last->IsCoroutine())
        return last->ReleaseCoroutine();
    RunGuarded(*last);
    return std::noop_coroutine();
}

void TaskStateBase::AddContinuation(Continuation continuation)
{
    PLATFORM_REQUIRE_MAIN_THREAD("Adding a task continuation");
    if (_status != TaskStatus::Pending) {
        RunGuarded(continuation);
        return;
    }
    if (_abandoned)
        return; // nobody can complete this task any more: the waiter is dropped
    if (!_first)
        _first = std::move(continuation);
    else
        _more.push_back(std::move(continuation));
}

void TaskStateBase::ThrowIfFailed() const
{
    if (_status == TaskStatus::Faulted || _status == TaskStatus::Canceled) {
        // A failure stored with a null exception still throws, as a cancellation.
        if (_exception)
            std::rethrow_exception(_exception);
        throw OperationCanceledException();
    }
}

} // namespace Platform
