#pragma once

#include "src/core/startup/IAsyncInitializationService.h"

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <exception>
#include <vector>

namespace Orvane {

// Base of the start-up services. Two results per service: the start task
// (what the driver waits for) and the own completion `InitializationTask`
// (what dependants wait for). A failed or cancelled dependency fails both.
class AsyncInitializationServiceBase : public IAsyncInitializationService {
public:
    AsyncInitializationServiceBase() = default;
    AsyncInitializationServiceBase(const AsyncInitializationServiceBase&) = delete;
    AsyncInitializationServiceBase& operator=(const AsyncInitializationServiceBase&) = delete;
    ~AsyncInitializationServiceBase() override = default;

    // Overrides call this first. Waits for every dependency's own completion.
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;

    // The own completions of the services this one depends on, in order; none by default.
    virtual std::vector<Platform::Task<bool>> DependentServices() const { return {}; }

    Platform::Task<bool> InitializationTask() const { return _initializationCompletionSource.GetTask(); }
    bool IsInitializationCompleted() const { return InitializationTask().IsCompleted(); }

    bool TrySetInitializationResult(bool result) { return _initializationCompletionSource.TrySetResult(result); }
    bool TrySetInitializationException(std::exception_ptr exception)
    {
        return _initializationCompletionSource.TrySetException(std::move(exception));
    }

protected:
    Platform::TaskCompletionSource<bool> _initializationCompletionSource;
};

} // namespace Orvane
