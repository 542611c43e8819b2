#pragma once

#include "platform/di/IDisposable.h"
#include "platform/runtime/Subscription.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/engagement/AppsFlyerListener.h"
#include "src/engagement/IAppsFlyerData.h"
#include "src/engagement/IAppsFlyerManager.h"
#include "src/engagement/IUserIdDependentService.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform::Sdk {
class IAttributionSdk;
} // namespace Platform::Sdk

namespace Orvane {
class AppSettings;
} // namespace Orvane

namespace Orvane::Analytics {

class CmpManager;
class GdprController;

// Starts the install-attribution SDK once per process after the consent form, with the
// user's consent, the customer user id and the purchase connector, and exposes what the SDK
// reports. Rebuilt on every scene reload; the listener and the started flag are the
// process's.
class AppsFlyerManager final : public AsyncInitializationServiceBase,
                               public IUserIdDependentService,
                               public IAppsFlyerData,
                               public IAppsFlyerManager,
                               public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "AppsFlyerManager";

    struct Dependencies {
        const AppSettings& appSettings;
        CmpManager& cmpManager;
        // Keeps the legal step before the SDK in the binding order; not called.
        GdprController& gdprController;
        Platform::Sdk::IAttributionSdk& sdk;
    };

    explicit AppsFlyerManager(Dependencies dependencies);

    std::vector<Platform::Task<bool>> DependentServices() const override;
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    void Dispose() override;

    static AppsFlyerListener& Listener();
    std::string AppsflyerId() const override;
    std::shared_ptr<const DataMap> ConversionData() const override { return Listener().ConversionData(); }
    std::shared_ptr<const DataMap> AttributionData() const { return Listener().AttributionData(); }
    Platform::Event<std::shared_ptr<const DataMap>>& OnConversionDataChanged() override
    {
        return Listener().OnConversionDataChanged();
    }
    Platform::Event<std::shared_ptr<const DataMap>>& OnAttributionDataChanged()
    {
        return Listener().OnAttributionDataChanged();
    }
    AppsFlyerListener::InviteLinkEvent& OnInviteLinkGenerated() { return Listener().OnInviteLinkGenerated(); }

    const std::string& CustomerUserId() const { return _customerUserId; }
    void SetCustomerUserId(std::string value) { _customerUserId = std::move(value); }
    void SetUserId(const std::string& userId) override;

    void UpdateConsent(bool personalizedAds, bool analyticsConsent, bool adStorage = false, bool adUserData = false);

    // Whether the SDK has been started in this process.
    static bool IsSdkStarted();
    // Forgets the process-wide state, as a new process would start; for tests only.
    static void ResetProcessStateForTests();

private:
    void InitPurchaseConnector();

    const AppSettings& _appSettings;
    CmpManager& _cmpManager;
    Platform::Sdk::IAttributionSdk& _sdk;
    std::string _customerUserId;
    Platform::Subscription _consentSubscription;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Analytics
