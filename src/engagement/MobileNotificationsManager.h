#pragma once

#include "src/engagement/ReadyAfterDependenciesService.h"

#include <string_view>
#include <vector>

namespace Orvane::Analytics {

// Stand-in of the local-notifications service: ready once the consent form and the ad SDK
// wrapper are.
class MobileNotificationsManager final : public ReadyAfterDependenciesService {
public:
    static constexpr std::string_view LogChannel = "MobileNotificationsManager";

    // `appLovinManager`: the ad SDK wrapper's start.
    MobileNotificationsManager(const AsyncInitializationServiceBase& cmpManager,
                               const AsyncInitializationServiceBase& appLovinManager);

    std::vector<Platform::Task<bool>> DependentServices() const override;

private:
    const AsyncInitializationServiceBase& _cmpManager;
    const AsyncInitializationServiceBase& _appLovinManager;
};

} // namespace Orvane::Analytics
