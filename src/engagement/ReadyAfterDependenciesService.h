#pragma once

#include "src/core/startup/AsyncInitializationServiceBase.h"

namespace Orvane::Analytics {

// A start service whose own work is done as soon as its dependencies are: the stand-ins of
// the SDK wrappers that are not built yet.
class ReadyAfterDependenciesService : public AsyncInitializationServiceBase {
public:
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
};

} // namespace Orvane::Analytics
