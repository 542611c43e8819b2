#pragma once

#include "platform/di/IDisposable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/engagement/IAppsFlyerData.h"
#include "src/screens/launch/IDeepLinksSource.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Orvane {

namespace Analytics {
class IAnalyticsController;
} // namespace Analytics

namespace Onboarding {
class IOnboardingManager;
} // namespace Onboarding

namespace StorageSystem {
class AppPreferences;
} // namespace StorageSystem

// The device's deep-link source. Its launch link is the deferred deep link in the attribution
// service's conversion data, waited for at most 30 s from creation while onboarding is still
// due and no launch link was processed before; processed links are counted in the
// preferences. No link arrives while the app runs.
class PlayerDeepLinksSource final : public IDeepLinksSource, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "PlayerDeepLinksSource";
    static constexpr std::string_view AppsflyerLinkSource = "appsflyer";
    static constexpr std::string_view IsDeferredDeepLinkAlreadyProcessedKey = "IsDeferredDeepLinkAlreadyProcessed";
    static constexpr std::string_view AppLaunchCountKey = "AppLaunchCount";
    static constexpr int EmergencyLaunchDelaySeconds = 30;

    PlayerDeepLinksSource(Analytics::IAppsFlyerData& appsFlyerManager,
                          Onboarding::IOnboardingManager& onboardingManager,
                          Analytics::IAnalyticsController& analyticsController,
                          StorageSystem::AppPreferences& preferences);
    ~PlayerDeepLinksSource() override;
    PlayerDeepLinksSource(const PlayerDeepLinksSource&) = delete;
    PlayerDeepLinksSource& operator=(const PlayerDeepLinksSource&) = delete;

    Platform::Event<const DeepLinkPayload&>& OnDeepLinkOpened() override { return _onDeepLinkOpened; }
    Platform::Task<std::optional<DeepLinkPayload>> GetLaunchDeepLinkAsync() override;
    void CompleteDeferredDeeplinkProcessed(const std::optional<DeepLinkPayload>& payload) override;
    void Dispose() override;

    bool IsDeferredDeepLinkAlreadyProcessed() const;

private:
    void ProcessConversionData(const std::shared_ptr<const Analytics::IAppsFlyerData::DataMap>& data);
    Platform::Task<std::optional<DeepLinkPayload>> WaitForLinkAsync();

    Analytics::IAppsFlyerData& _appsFlyerManager;
    Onboarding::IOnboardingManager& _onboardingManager;
    Analytics::IAnalyticsController& _analyticsController;
    StorageSystem::AppPreferences& _preferences;
    Platform::CancellationTokenSource _lifetime;
    Platform::Task<> _emergencyDelayTask;
    Platform::TaskCompletionSource<std::optional<DeepLinkPayload>> _receiveDeferredDeeplinkCompletionSource;
    Platform::Subscription _conversionDataChanged;
    Platform::Event<const DeepLinkPayload&> _onDeepLinkOpened;
};

} // namespace Orvane
