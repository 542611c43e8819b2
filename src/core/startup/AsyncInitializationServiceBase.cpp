#include "src/core/startup/AsyncInitializationServiceBase.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"

namespace Orvane {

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
    try {
        Platform::Task<std::vector<bool>> all = Platform::WhenAll(std::move(dependencies));
        co_await all;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.IsCancellationRequested())
        throw Platform::OperationCanceledException();
    if (failure) {
        TrySetInitializationException(failure);
        std::rethrow_exception(failure);
    }
}

} // namespace Orvane
