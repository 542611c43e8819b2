#pragma once

#include "src/engagement/ReadyAfterDependenciesService.h"

#include <vector>

namespace Orvane::Analytics {

class AppLovinManager;

// Stand-in of the rewarded-ads provider: ready right after the ad SDK wrapper.
class AppLovinAdProvider final : public ReadyAfterDependenciesService {
public:
    explicit AppLovinAdProvider(const AppLovinManager& appLovinManager);

    std::vector<Platform::Task<bool>> DependentServices() const override;

private:
    const AppLovinManager& _appLovinManager;
};

} // namespace Orvane::Analytics
