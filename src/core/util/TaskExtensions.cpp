/*
 * Replaces a caller's cancellation source, for unique and shared ownership alike.
 */
#include "src/core/util/TaskExtensions.h"

#include "src/core/util/CancellationTokenSourceExtensions.h"

namespace Orvane {

void TaskExtensions::RefreshToken(std::unique_ptr<Platform::CancellationTokenSource>& source)
{
    // Cancelling has to come before the assignment, which drops this pointer's hold on the old
    // source and with it the means to cancel it.
    CancellationTokenSourceExtensions::CancelAndDisposeIfNotNull(source);
    source = std::make_unique<Platform::CancellationTokenSource>();
}

void TaskExtensions::RefreshToken(std::shared_ptr<Platform::CancellationTokenSource>& source)
{
    CancellationTokenSourceExtensions::CancelAndDisposeIfNotNull(source);
    source = std::make_shared<Platform::CancellationTokenSource>();
}

} // namespace Orvane
