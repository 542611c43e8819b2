#pragma once

#include "src/core/startup/IAsyncInitializationService.h"

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <exception>
#include <memory>
#include <vector>

namespace Orvane {

// The waits of one start on the user (the terms popup, the consent form). The user may take
// as long as they like: while any start service waits for them, no start time limit runs.
class StartUserWaits {
public:
    bool IsAnyWaiting() const { return _waits > 0; }
    // Completes when IsAnyWaiting changes next; cancelled when this goes first.
    Platform::Task<> NextChange() const { return _changed.GetTask(); }

    void Begin();
    void End();

private:
    void Changed();

    int _waits = 0;
    Platform::TaskCompletionSource<> _changed;
};

// Held while a start waits for the user; ends the wait when destroyed.
class [[nodiscard]] UserWait {
public:
    explicit UserWait(std::shared_ptr<StartUserWaits> waits);
    ~UserWait();
    UserWait(UserWait&& other) noexcept = default;
    UserWait& operator=(UserWait&& other) noexcept;
    UserWait(const UserWait&) = delete;
    UserWait& operator=(const UserWait&) = delete;

private:
    std::shared_ptr<StartUserWaits> _waits;
};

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

    // True while the start waits for the own completions of its dependencies.
    bool IsWaitingForDependencies() const { return _waitingForDependencies; }

    // The start's record of waits on the user; the driver gives every service it starts the same.
    void JoinStart(std::shared_ptr<StartUserWaits> userWaits) { _userWaits = std::move(userWaits); }
    // Keep the result while the start waits for the user: that time is not the service's.
    UserWait WaitForUser() const { return UserWait(_userWaits); }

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
    std::shared_ptr<StartUserWaits> _userWaits = std::make_shared<StartUserWaits>();
    bool _waitingForDependencies = false;
};

} // namespace Orvane
