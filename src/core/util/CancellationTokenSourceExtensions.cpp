/*
 * Shuts down a cancellation source in a fixed order, Cancel before Dispose, with one guard ahead
 * of both.
 */
#include "src/core/util/CancellationTokenSourceExtensions.h"

namespace Orvane {

void CancellationTokenSourceExtensions::CancelAndDisposeIfNotNull(Platform::CancellationTokenSource* source)
{
    if (source == nullptr || source->IsCancellationRequested())
        return;
    source->Cancel();
    source->Dispose();
}

} // namespace Orvane
