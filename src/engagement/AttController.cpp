/*
 * Start-up step that completes with true once the base class's start has finished, with the
 * consent controller's initialization task named as its dependency.
 */
#include "src/engagement/AttController.h"

#include "src/engagement/GdprController.h"

namespace Orvane::Analytics {

std::vector<Platform::Task<bool>> AttController::DependentServices() const
{
    return {_gdprController.InitializationTask()};
}

Platform::Task<> AttController::StartInitializationAsync(Platform::CancellationToken token)
{
    // Taken before the await, so the check after it reads a local.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested() || lifetime.IsCancellationRequested())
        co_return;
    TrySetInitializationResult(true);
}

} // namespace Orvane::Analytics
