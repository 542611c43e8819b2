#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/engagement/IAppsFlyerData.h"
#include "src/screens/launch/DeepLinkPayload.h"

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

// The device's launch link: the deferred deep link in the attribution service's conversion
// data, waited for at most 30 s from creation while onboarding is still due and no launch link
// was processed before; processed links are counted in the preferences.
class DeferredDeepLinkReceiver {
public:
    static constexpr std::string_view LogChannel = "PlayerDeepLinksSource";
    static constexpr std::string_view AppsflyerLinkSource = "appsflyer";
    static constexpr std::string_view IsDeferredDeepLinkAlreadyProcessedKey = "IsDeferredDeepLinkAlreadyProcessed";
    static constexpr std::string_view AppLaunchCountKey = "AppLaunchCount";
    static constexpr int EmergencyLaunchDelaySeconds = 30;

    DeferredDeepLinkReceiver(Analytics::IAppsFlyerData& appsFlyerManager,
                             Onboarding::IOnboardingManager& onboardingManager,
                             Analytics::IAnalyticsController& analyticsController,
                             StorageSystem::AppPreferences& preferences);
    ~DeferredDeepLinkReceiver();
    DeferredDeepLinkReceiver(const DeferredDeepLinkReceiver&) = delete;
    DeferredDeepLinkReceiver& operator=(const DeferredDeepLinkReceiver&) = delete;

    Platform::Task<std::optional<DeepLinkPayload>> GetLaunchDeepLinkAsync();
    void CompleteDeferredDeeplinkProcessed(const std::optional<DeepLinkPayload>& payload);
    void Dispose();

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
};

} // namespace Orvane
