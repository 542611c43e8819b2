#pragma once

#include "src/engagement/ReadyAfterDependenciesService.h"

#include <string_view>
#include <vector>

namespace Orvane::Analytics {

class AppLovinManager;

// Stand-in of the local-notifications service: ready once the consent form and the ad SDK
// wrapper are.
class MobileNotificationsManager final : public ReadyAfterDependenciesService {
public:
    static constexpr std::string_view LogChannel = "MobileNotificationsManager";

    MobileNotificationsManager(const AsyncInitializationServiceBase& cmpManager,
                               const AppLovinManager& appLovinManager);

    std::vector<Platform::Task<bool>> DependentServices() const override;

private:
    const AsyncInitializationServiceBase& _cmpManager;
    const AppLovinManager& _appLovinManager;
};

} // namespace Orvane::Analytics
