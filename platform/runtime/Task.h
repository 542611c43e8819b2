#pragma once

#include "platform/runtime/Continuation.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/runtime/TaskState.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Platform {

template <class T = void>
class Task;

namespace detail {
template <class T>
struct TaskPromise;
}

// What every Task<T> shares: a copyable handle to the shared state.
// A default-constructed handle refers to no task (IsValid() is false).
class TaskBase {
public:
    bool IsValid() const noexcept { return static_cast<bool>(_state); }
    TaskStatus Status() const { return State().Status(); }
    bool IsCompleted() const { return State().IsCompleted(); }
    bool IsCompletedSuccessfully() const { return State().Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return State().Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return State().Status() == TaskStatus::Canceled; }
    // The failure of a faulted task; null otherwise (also for a cancelled one).
    std::exception_ptr Exception() const { return IsFaulted() ? State().Exception() : std::exception_ptr{}; }

    // Runs fn on the main thread when the task completes (at once when it already has).
    void OnCompleted(std::function<void()> fn) const { State().AddContinuation(Continuation(std::move(fn))); }

    // Fire and forget: a failure is written to the engine log, never thrown;
    // a cancellation is not a failure.
    void Forget() const;

    friend bool operator==(const TaskBase& a, const TaskBase& b) noexcept { return a._state == b._state; }

    const std::shared_ptr<TaskStateBase>& StatePointer() const noexcept { return _state; }

protected:
    TaskBase() = default;
    explicit TaskBase(std::shared_ptr<TaskStateBase> state) noexcept : _state(std::move(state)) { }

    TaskStateBase& State() const
    {
        if (!_state)
            throw std::logic_error("The task handle refers to no task.");
        return *_state;
    }

    std::shared_ptr<TaskStateBase> _state;
};

namespace detail {

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskStateBase> state;

    bool await_ready() const noexcept { return state->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Keeps the state alive should adding destroy the awaiting frame.
        auto keep = state;
        keep->AddContinuation(Continuation(handle));
    }
    T await_resume() const
    {
        state->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>)
            return *static_cast<TaskState<T>&>(*state).value;
    }
};

struct PromiseBase {
    std::shared_ptr<TaskStateBase> state;
    TaskStatus finalStatus = TaskStatus::Succeeded;
    std::exception_ptr finalException;

    explicit PromiseBase(std::shared_ptr<TaskStateBase> s) : state(std::move(s)) { state->AddProducer(); }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase()
    {
        if (state)
            state->ReleaseProducer();
    }

    std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept
        {
            PromiseBase& promise = handle.promise();
            std::shared_ptr<TaskStateBase> s = std::move(promise.state);
            TaskStatus status = promise.finalStatus;
            std::exception_ptr exception = std::move(promise.finalException);
            handle.destroy();
            s->ReleaseProducer();
            return s->PublishSymmetric(status, std::move(exception));
        }
        void await_resume() const noexcept { }
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept
    {
        if (!state->TryClaim())
            return;
        finalException = std::current_exception();
        try {
            std::rethrow_exception(finalException);
        } catch (const OperationCanceledException&) {
            finalStatus = TaskStatus::Canceled;
        } catch (...) {
            finalStatus = TaskStatus::Faulted;
        }
    }
};

template <class T>
struct TaskPromise : PromiseBase {
    TaskPromise() : PromiseBase(std::make_shared<TaskState<T>>()) { }
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value)
    {
        if (state->TryClaim())
            static_cast<TaskState<T>&>(*state).value.emplace(std::forward<U>(value));
    }
};

template <>
struct TaskPromise<void> : PromiseBase {
    TaskPromise() : PromiseBase(std::make_shared<TaskStateBase>()) { }
    Task<void> get_return_object();
    void return_void() { state->TryClaim(); }
};

} // namespace detail

// An asynchronous result, like a C# task: a coroutine returning Task<T> starts
// at once and runs synchronously up to its first incomplete await. Awaiting it
// gives the value or rethrows the failure; OperationCanceledException escaping
// the coroutine makes the task cancelled instead of faulted. Continuations run
// on the main thread. Copies share the task; several awaiters are allowed.
// A task dropped unawaited hides its failure: keep it, await it or Forget() it.
template <class T>
class [[nodiscard]] Task : public TaskBase {
public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<TaskState<T>> state) noexcept : TaskBase(std::move(state)) { }

    // The value of a completed task; rethrows a failure; throws std::logic_error while pending.
    const T& GetResult() const
    {
        if (!IsCompleted())
            throw std::logic_error("The task has not completed.");
        State().ThrowIfFailed();
        return *static_cast<TaskState<T>&>(State()).value;
    }

    static Task FromResult(T value)
    {
        auto state = std::make_shared<TaskState<T>>();
        state->value.emplace(std::move(value));
        state->CompleteImmediately(TaskStatus::Succeeded, nullptr);
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr exception)
    {
        auto state = std::make_shared<TaskState<T>>();
        state->CompleteImmediately(TaskStatus::Faulted, std::move(exception));
        return Task(std::move(state));
    }
    static Task FromCanceled()
    {
        auto state = std::make_shared<TaskState<T>>();
        state->CompleteImmediately(TaskStatus::Canceled, std::make_exception_ptr(OperationCanceledException()));
        return Task(std::move(state));
    }

    // Every Task<T> is also a Task<> (as in C#), sharing the same state.
    operator Task<void>() const;

    detail::TaskAwaiter<T> operator co_await() const { return {std::static_pointer_cast<TaskStateBase>(Pointer())}; }

private:
    const std::shared_ptr<TaskStateBase>& Pointer() const
    {
        State();
        return _state;
    }
};

template <>
class [[nodiscard]] Task<void> : public TaskBase {
public:
    using promise_type = detail::TaskPromise<void>;
    using ValueType = void;

    Task() = default;
    explicit Task(std::shared_ptr<TaskStateBase> state) noexcept : TaskBase(std::move(state)) { }

    // Rethrows a failure; throws std::logic_error while pending.
    void GetResult() const
    {
        if (!IsCompleted())
            throw std::logic_error("The task has not completed.");
        State().ThrowIfFailed();
    }

    static Task CompletedTask();
    static Task FromException(std::exception_ptr exception)
    {
        auto state = std::make_shared<TaskStateBase>();
        state->CompleteImmediately(TaskStatus::Faulted, std::move(exception));
        return Task(std::move(state));
    }
    static Task FromCanceled()
    {
        auto state = std::make_shared<TaskStateBase>();
        state->CompleteImmediately(TaskStatus::Canceled, std::make_exception_ptr(OperationCanceledException()));
        return Task(std::move(state));
    }

    detail::TaskAwaiter<void> operator co_await() const
    {
        State();
        return {_state};
    }
};

template <class T>
Task<T>::operator Task<void>() const
{
    return Task<void>(_state);
}

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object()
{
    return Task<T>(std::static_pointer_cast<TaskState<T>>(state));
}
inline Task<void> TaskPromise<void>::get_return_object()
{
    return Task<void>(state);
}
} // namespace detail

} // namespace Platform
