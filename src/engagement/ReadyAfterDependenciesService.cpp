/*
 * Waits for the base class to finish its start, then reports success, unless the token was
 * cancelled meanwhile.
 */
#include "src/engagement/ReadyAfterDependenciesService.h"

namespace Orvane::Analytics {

Platform::Task<> ReadyAfterDependenciesService::StartInitializationAsync(Platform::CancellationToken token)
{
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (!token.IsCancellationRequested())
        TrySetInitializationResult(true);
}

} // namespace Orvane::Analytics
