#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <memory>

namespace Orvane {

class TaskExtensions final {
public:
    // Makes an engine operation awaitable: the task completes when the
    // operation's completed event is raised. The engine raises that event also
    // for a handler added after the operation finished, so no check is made here.
    template <class... Args>
    static Platform::Task<> GetAwaiter(Platform::Event<Args...>& completed)
    {
        Platform::TaskCompletionSource<> source;
        completed.Add([source](Args...) mutable { source.TrySetResult(); });
        return source.GetTask();
    }

    // For operations whose completed event is the member `completed`.
    template <class Operation>
    requires requires(Operation& operation) { operation.completed; }
    static Platform::Task<> GetAwaiter(Operation& operation) { return GetAwaiter(operation.completed); }

    // Cancels and disposes the caller's current source (when live), then puts a
    // new uncancelled source in its place.
    static void RefreshToken(std::unique_ptr<Platform::CancellationTokenSource>& source);
    static void RefreshToken(std::shared_ptr<Platform::CancellationTokenSource>& source);
};

} // namespace Orvane
