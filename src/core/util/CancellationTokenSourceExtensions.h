#pragma once

#include "platform/runtime/Cancellation.h"

#include <memory>

namespace Orvane {

class CancellationTokenSourceExtensions final {
public:
    // Cancels and disposes a live source; an absent or already cancelled source
    // is left alone (an already cancelled one is not disposed here). The owner
    // must not use the source afterwards.
    static void CancelAndDisposeIfNotNull(Platform::CancellationTokenSource* source);
    static void CancelAndDisposeIfNotNull(const std::unique_ptr<Platform::CancellationTokenSource>& source)
    {
        CancelAndDisposeIfNotNull(source.get());
    }
    static void CancelAndDisposeIfNotNull(const std::shared_ptr<Platform::CancellationTokenSource>& source)
    {
        CancelAndDisposeIfNotNull(source.get());
    }
};

} // namespace Orvane
