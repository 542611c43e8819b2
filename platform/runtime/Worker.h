#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform {

// A small fixed pool of threads for work that must not block a frame.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    // Waits for running jobs; queued ones are dropped.
    ~WorkerPool();

    static WorkerPool& Shared();

    void Enqueue(std::function<void()> job);
    std::size_t ThreadCount() const noexcept;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

// Runs fn on a worker thread; the task completes through the main-thread queue,
// so its awaiters resume on the main thread. A cancelled token completes the task
// as cancelled (at once when it is already cancelled); fn is not interrupted, and
// its result is dropped.
template <class F>
auto RunOnWorker(F fn, CancellationToken token = {}) -> Task<std::invoke_result_t<F&>>
{
    using R = std::invoke_result_t<F&>;
    if (token.IsCancellationRequested())
        return Task<R>::FromCanceled();

    TaskCompletionSource<R> source(TaskCreationOptions::RunContinuationsAsynchronously);
    Task<R> task = source.GetTask();
    auto registration =
        std::make_shared<CancellationRegistration>(token.Register([source]() mutable { source.TrySetCanceled(); }));
    WorkerPool::Shared().Enqueue([fn = std::move(fn), source, token, registration]() mutable {
        if (token.IsCancellationRequested()) {
            source.TrySetCanceled();
            return;
        }
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                source.TrySetResult();
            } else {
                source.TrySetResult(fn());
            }
        } catch (...) {
            source.TrySetException(std::current_exception());
        }
    });
    return task;
}

} // namespace Platform
