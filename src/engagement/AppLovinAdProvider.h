#pragma once

#include "src/core/startup/AsyncInitializationServiceBase.h"

#include <vector>

namespace Orvane::Analytics {

class AppLovinManager;

// Stand-in of the rewarded-ads provider: ready right after the ad SDK wrapper.
class AppLovinAdProvider final : public AsyncInitializationServiceBase {
public:
    explicit AppLovinAdProvider(const AppLovinManager& appLovinManager);

    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    std::vector<Platform::Task<bool>> DependentServices() const override;

private:
    const AppLovinManager& _appLovinManager;
};

} // namespace Orvane::Analytics
