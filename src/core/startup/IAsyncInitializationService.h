#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"

namespace Orvane {

// A service that must finish asynchronous work before the app may be used.
// The returned task is the service's start task, awaited by the start-up driver.
class IAsyncInitializationService {
public:
    virtual ~IAsyncInitializationService() = default;
    virtual Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) = 0;
};

} // namespace Orvane
