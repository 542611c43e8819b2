/*
 * Counts the waits on the user and runs the dependency wait shared by the start services. A failed
 * dependency reaches the service's own completion first and then its start task, so dependants
 * fail along with it.
 */
#include "src/core/startup/AsyncInitializationServiceBase.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"

#include <utility>

namespace Orvane {

void StartUserWaits::Begin()
{
    // Only the edges signal: 0 to 1 here and 1 to 0 in End; a second overlapping wait changes
    // nothing.
    if (++_waits == 1)
        Changed();
}

void StartUserWaits::End()
{
    if (_waits > 0 && --_waits == 0)
        Changed();
}

void StartUserWaits::Changed()
{
    // The new source is in place before the old one completes, so a waiter that resumes and asks
    // for NextChange gets a pending task.
    Platform::TaskCompletionSource<> changed = std::exchange(_changed, Platform::TaskCompletionSource<>());
    changed.TrySetResult();
}

UserWait::UserWait(std::shared_ptr<StartUserWaits> waits) : _waits(std::move(waits))
{
    if (_waits)
        _waits->Begin();
}

UserWait::~UserWait()
{
    if (_waits)
        _waits->End();
}

UserWait& UserWait::operator=(UserWait&& other) noexcept
{
    if (this != &other) {
        if (_waits)
            _waits->End();
        _waits = std::move(other._waits);
    }
    return *this;
}

Platform::Task<> AsyncInitializationServiceBase::StartInitializationAsync(Platform::CancellationToken token)
{
    if (token.IsCancellationRequested())
        co_return;
    std::vector<Platform::Task<bool>> dependencies = DependentServices();
    if (dependencies.empty())
        co_return;
    // Dependencies are other services' completions: they may end (cancelled) while the early
    // container is destroyed on a reload, after this service is already gone.
    const Platform::CancellationToken alive = _lifetime.Token();
    std::exception_ptr failure;
    _waitingForDependencies = true;
    try {
        Platform::Task<std::vector<bool>> all = Platform::WhenAll(std::move(dependencies));
        co_await all;
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked before any member is touched, since the service may be gone; the token is a local
    // copy.
    if (alive.IsCancellationRequested())
        throw Platform::OperationCanceledException();
    _waitingForDependencies = false;
    if (failure) {
        TrySetInitializationException(failure);
        std::rethrow_exception(failure);
    }
}

} // namespace Orvane
