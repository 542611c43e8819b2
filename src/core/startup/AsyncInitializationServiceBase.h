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
    // A start still waiting for its dependencies ends cancelled and no longer touches this.
    ~AsyncInitializationServiceBase() override { _lifetime.Cancel(); }

    // Overrides call this first. Waits for every dependency's own completion; ends cancelled
    // when the service is destroyed meanwhile, so an override awaiting it stops there too.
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
    // Cancelled when the service is destroyed: a start checks it after each wait on another
    // service, which may end only because that one is being destroyed with it.
    Platform::CancellationToken Lifetime() const { return _lifetime.Token(); }

    Platform::TaskCompletionSource<bool> _initializationCompletionSource;

private:
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane
