#include "src/screens/launch/PlayerDeepLinksSource.h"

namespace Orvane {

PlayerDeepLinksSource::PlayerDeepLinksSource(Analytics::IAppsFlyerData&, Onboarding::IOnboardingManager&,
                                             Analytics::IAnalyticsController&)
{
}

Platform::Task<std::optional<DeepLinkPayload>> PlayerDeepLinksSource::GetLaunchDeepLinkAsync()
{
    return Platform::Task<std::optional<DeepLinkPayload>>::FromResult(std::nullopt);
}

void PlayerDeepLinksSource::CompleteDeferredDeeplinkProcessed(const std::optional<DeepLinkPayload>&) { }

} // namespace Orvane
