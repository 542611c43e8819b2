/*
 * Start-up steps with little work of their own: a service gathers its dependencies' tasks and
 * reports success once the base start has returned, and the GDPR variant then completes a further
 * signal.
 */
#include "app/startup/StandIns.h"

#include "src/screens/IScreenManager.h"

namespace Orvane::Startup {

std::vector<Platform::Task<bool>> StartServiceStandIn::DependentServices() const
{
    std::vector<Platform::Task<bool>> tasks;
    tasks.reserve(_dependencies.size());
    for (const AsyncInitializationServiceBase* dependency : _dependencies)
        tasks.push_back(dependency->InitializationTask());
    return tasks;
}

Platform::Task<> StartServiceStandIn::StartInitializationAsync(Platform::CancellationToken token)
{
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    // Reached only when the base start did not throw; an exception leaves the coroutine before any
    // result is set here.
    TrySetInitializationResult(true);
}

Platform::Task<> GdprControllerStandIn::StartInitializationAsync(Platform::CancellationToken token)
{
    co_await StartServiceStandIn::StartInitializationAsync(token);
    _applied.TrySetResult();
}

void LaunchManagerStandIn::Initialize()
{
    _screenManager.CreateScreen("MainScreen");
}

} // namespace Orvane::Startup
