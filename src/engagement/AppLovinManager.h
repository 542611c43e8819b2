#pragma once

#include "src/engagement/ReadyAfterDependenciesService.h"
#include "src/engagement/IUserIdDependentService.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Analytics {

// Stand-in of the ad SDK wrapper until ads are built: ready as soon as the tracking
// authorisation, the legal consent and the consent form are done.
class AppLovinManager final : public ReadyAfterDependenciesService, public IUserIdDependentService {
public:
    static constexpr std::string_view LogChannel = "AppLovinManager";

    AppLovinManager(const AsyncInitializationServiceBase& attController,
                    const AsyncInitializationServiceBase& gdprController,
                    const AsyncInitializationServiceBase& cmpManager);

    std::vector<Platform::Task<bool>> DependentServices() const override;

    void SetUserId(const std::string& userId) override { _userId = userId; }
    const std::string& UserId() const { return _userId; }

private:
    const AsyncInitializationServiceBase& _attController;
    const AsyncInitializationServiceBase& _gdprController;
    const AsyncInitializationServiceBase& _cmpManager;
    std::string _userId;
};

} // namespace Orvane::Analytics
