#include "src/core/startup/AsyncInitializationServiceBase.h"

#include "platform/runtime/Awaiters.h"

namespace Orvane {

Platform::Task<> AsyncInitializationServiceBase::StartInitializationAsync(Platform::CancellationToken token)
{
    if (token.IsCancellationRequested())
        co_return;
    std::vector<Platform::Task<bool>> dependencies = DependentServices();
    if (dependencies.empty())
        co_return;
    std::exception_ptr failure;
    try {
        Platform::Task<std::vector<bool>> all = Platform::WhenAll(std::move(dependencies));
        co_await all;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        TrySetInitializationException(failure);
        std::rethrow_exception(failure);
    }
}

} // namespace Orvane
