#pragma once

#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/screens/launch/DeepLinkPayload.h"

#include <string>
#include <string_view>

namespace Orvane {

class DeepLinkToonLoader;
class IDeepLinksSource;
class IScreenManager;

namespace Onboarding {
class IOnboardingManager;
} // namespace Onboarding

namespace Reader {
class IReadPageScreenManager;
} // namespace Reader

namespace Ugmc {
class IUgmcFacade;
} // namespace Ugmc

// Opens the first screen once the managers container is built: the main screen and the
// launch link's target, or the onboarding, or the main screen alone.
class LaunchManager : public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "LaunchManager";

    // `ugmcFacade` may be null until the community client is built: community links then
    // open nothing. `communityRoot`: the community service, the only host a link may name.
    LaunchManager(IScreenManager& screenManager, Onboarding::IOnboardingManager& onboardingManager,
                  DeepLinkToonLoader& deepLinkToonLoader, IDeepLinksSource& deepLinksSource,
                  Reader::IReadPageScreenManager& readPageScreenManager, Ugmc::IUgmcFacade* ugmcFacade,
                  std::string communityRoot = std::string(ServerEndpointsConfig::ProdUgmcUrl));

    void Initialize() override;

    bool ShouldLaunchWithDeepLink() const;

private:
    void OpenDeepLinkTarget();
    Platform::Task<> OpenCommunityLinkAsync(DeepLinkPayload link);

    IScreenManager& _screenManager;
    Onboarding::IOnboardingManager& _onboardingManager;
    DeepLinkToonLoader& _deepLinkToonLoader;
    IDeepLinksSource& _deepLinksSource;
    Reader::IReadPageScreenManager& _readPageScreenManager;
    Ugmc::IUgmcFacade* _ugmcFacade;
    std::string _communityRoot;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane
