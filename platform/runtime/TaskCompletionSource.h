#pragma once

#include "platform/runtime/OperationCanceledException.h"
#include "platform/runtime/StatePool.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskState.h"

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform {

namespace detail {

// Producer side shared by both forms. Copies refer to the same task; when the
// last copy goes away with the task still pending, the task completes as cancelled.
template <class State>
class CompletionSourceBase {
public:
    // Pooled: frame waits and delays make one of these per await.
    explicit CompletionSourceBase(TaskCreationOptions options)
        : _state(std::allocate_shared<State>(PoolAllocator<State>()))
    {
        _state->AddProducer();
        _state->SetAsynchronousContinuations(options == TaskCreationOptions::RunContinuationsAsynchronously);
    }
    CompletionSourceBase(const CompletionSourceBase& other) : _state(other._state)
    {
        if (_state)
            _state->AddProducer();
    }
    CompletionSourceBase(CompletionSourceBase&& other) noexcept : _state(std::move(other._state)) { }
    CompletionSourceBase& operator=(CompletionSourceBase other) noexcept
    {
        std::swap(_state, other._state);
        return *this;
    }
    ~CompletionSourceBase()
    {
        if (_state)
            _state->ReleaseProducer();
    }

    bool TrySetException(std::exception_ptr exception)
    {
        auto state = _state;
        if (!state || !state->TryClaim())
            return false;
        state->Publish(TaskStatus::Faulted, std::move(exception));
        return true;
    }

    bool TrySetCanceled()
    {
        auto state = _state;
        if (!state || !state->TryClaim())
            return false;
        state->Publish(TaskStatus::Canceled, std::make_exception_ptr(OperationCanceledException()));
        return true;
    }

    // Main thread only. For a call stopped on purpose that must never resume its
    // caller: once the last copy goes, the task stays pending and its waiters are
    // dropped unresumed instead of cancelled.
    void LeavePendingForGood()
    {
        if (_state)
            _state->LeavePendingForGood();
    }

protected:
    std::shared_ptr<State> _state;
};

} // namespace detail

// The producer of a Task<T>. A completion on the main thread runs the awaiting
// code inline, unless RunContinuationsAsynchronously was asked for, in which
// case it runs from the main-thread queue; a completion on another thread always
// goes through the queue. The Try… operations may be called from any thread.
template <class T = void>
class TaskCompletionSource : public detail::CompletionSourceBase<TaskState<T>> {
public:
    TaskCompletionSource() : TaskCompletionSource(TaskCreationOptions::None) { }
    explicit TaskCompletionSource(TaskCreationOptions options) : detail::CompletionSourceBase<TaskState<T>>(options) { }

    Task<T> GetTask() const { return Task<T>(this->_state); }

    bool TrySetResult(T value)
    {
        auto state = this->_state;
        if (!state || !state->TryClaim())
            return false;
        state->value.emplace(std::move(value));
        state->Publish(TaskStatus::Succeeded, nullptr);
        return true;
    }
};

template <>
class TaskCompletionSource<void> : public detail::CompletionSourceBase<TaskStateBase> {
public:
    TaskCompletionSource() : TaskCompletionSource(TaskCreationOptions::None) { }
    explicit TaskCompletionSource(TaskCreationOptions options)
        : detail::CompletionSourceBase<TaskStateBase>(options) { }

    Task<void> GetTask() const { return Task<void>(_state); }

    bool TrySetResult()
    {
        auto state = _state;
        if (!state || !state->TryClaim())
            return false;
        state->Publish(TaskStatus::Succeeded, nullptr);
        return true;
    }
};

} // namespace Platform
