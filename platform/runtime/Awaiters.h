#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Platform {

// Waits on the live loop's clock. All of them complete cancelled when the
// token is cancelled (at once when it already is) and need a live Loop.

// Completes in the first frame whose clock reaches now + ms; ms <= 0 completes at once.
Task<> Delay(double ms, CancellationToken token = {}, DelayType type = DelayType::Scaled);
// Completes in the next frame's Coroutines phase.
Task<> NextFrame(CancellationToken token = {});
// Completes in the Coroutines phase n frames later; n <= 0 completes at once.
Task<> WaitForFrames(int n, CancellationToken token = {});
// Completes once predicate returns true: checked now, then once a frame.
// A throwing predicate fails the task.
Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
// Completes at this frame's end (the next frame's when this one's has passed).
Task<> WaitForEndOfFrame(CancellationToken token = {});

namespace detail {

// Completes `source` from the tasks once all are done: the first failure in
// list order, else cancelled when any was, else success.
template <class T, class Finish>
void WhenAllInto(std::vector<Task<T>> tasks, Finish finish)
{
    struct Context {
        std::vector<Task<T>> tasks;
        std::size_t remaining;
        Finish finish;
    };
    auto context = std::make_shared<Context>(Context{std::move(tasks), 0, std::move(finish)});
    context->remaining = context->tasks.size();
    for (const Task<T>& task : context->tasks) {
        if (!task.IsValid())
            throw std::invalid_argument("WhenAll got a task handle that refers to no task.");
    }
    // Copied: OnCompleted may finish everything at once.
    std::vector<Task<T>> tasksToWatch = context->tasks;
    for (const Task<T>& task : tasksToWatch) {
        task.OnCompleted([context] {
            if (--context->remaining == 0)
                context->finish(context->tasks);
        });
    }
}

template <class T>
bool FailFromFirst(const std::vector<Task<T>>& tasks, auto& source)
{
    for (const Task<T>& task : tasks)
        if (task.IsFaulted()) {
            source.TrySetException(task.StatePointer()->Exception());
            return true;
        }
    for (const Task<T>& task : tasks)
        if (task.IsCanceled()) {
            source.TrySetCanceled();
            return true;
        }
    return false;
}

} // namespace detail

// Completes when every task has: with all values in list order, or with the
// first failure in list order, else cancelled when any task was cancelled.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) requires(!std::is_void_v<T>)
{
    TaskCompletionSource<std::vector<T>> source;
    Task<std::vector<T>> result = source.GetTask();
    if (tasks.empty()) {
        source.TrySetResult({});
        return result;
    }
    detail::WhenAllInto(std::move(tasks), [source](const std::vector<Task<T>>& done) mutable {
        if (detail::FailFromFirst(done, source))
            return;
        std::vector<T> values;
        values.reserve(done.size());
        for (const Task<T>& task : done)
            values.push_back(task.GetResult());
        source.TrySetResult(std::move(values));
    });
    return result;
}

inline Task<> WhenAll(std::vector<Task<>> tasks)
{
    TaskCompletionSource<> source;
    Task<> result = source.GetTask();
    if (tasks.empty()) {
        source.TrySetResult();
        return result;
    }
    detail::WhenAllInto(std::move(tasks), [source](const std::vector<Task<>>& done) mutable {
        if (!detail::FailFromFirst(done, source))
            source.TrySetResult();
    });
    return result;
}

// Completes with the index of the first task to complete in any way (the
// lowest index when several already have). An empty list is an error.
template <class T>
Task<std::size_t> WhenAny(std::vector<Task<T>> tasks)
{
    if (tasks.empty())
        return Task<std::size_t>::FromException(
            std::make_exception_ptr(std::invalid_argument("WhenAny needs at least one task.")));
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (!tasks[i].IsValid())
            throw std::invalid_argument("WhenAny got a task handle that refers to no task.");
        if (tasks[i].IsCompleted())
            return Task<std::size_t>::FromResult(i);
    }
    TaskCompletionSource<std::size_t> source;
    Task<std::size_t> result = source.GetTask();
    for (std::size_t i = 0; i < tasks.size(); ++i)
        tasks[i].OnCompleted([source, i]() mutable { source.TrySetResult(i); });
    return result;
}

} // namespace Platform
