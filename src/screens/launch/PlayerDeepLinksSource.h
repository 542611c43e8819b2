#pragma once

#include "platform/di/IDisposable.h"
#include "src/screens/launch/IDeepLinksSource.h"

#include <string_view>

namespace Orvane {

namespace Analytics {
class IAnalyticsController;
class IAppsFlyerData;
} // namespace Analytics

namespace Onboarding {
class IOnboardingManager;
} // namespace Onboarding

// Stand-in of the device's deep-link source until deferred deep links are built: the app was
// launched without a link, and none arrives while it runs.
class PlayerDeepLinksSource final : public IDeepLinksSource, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "PlayerDeepLinksSource";
    static constexpr std::string_view AppsflyerLinkSource = "appsflyer";
    static constexpr std::string_view IsDeferredDeepLinkAlreadyProcessedKey = "IsDeferredDeepLinkAlreadyProcessed";
    static constexpr int EmergencyLaunchDelaySeconds = 30;

    PlayerDeepLinksSource(Analytics::IAppsFlyerData& appsFlyerManager,
                          Onboarding::IOnboardingManager& onboardingManager,
                          Analytics::IAnalyticsController& analyticsController);

    Platform::Event<const DeepLinkPayload&>& OnDeepLinkOpened() override { return _onDeepLinkOpened; }
    Platform::Task<std::optional<DeepLinkPayload>> GetLaunchDeepLinkAsync() override;
    void CompleteDeferredDeeplinkProcessed(const std::optional<DeepLinkPayload>& payload) override;
    void Dispose() override { }

private:
    Platform::Event<const DeepLinkPayload&> _onDeepLinkOpened;
};

} // namespace Orvane
