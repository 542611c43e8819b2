#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/engagement/CachedEventsController.h"
#include "src/engagement/CommonParameters.h"
#include "src/engagement/EventsAndServicesController.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/IAppsFlyerAnalytics.h"
#include "src/engagement/IAppsFlyerData.h"
#include "src/engagement/IEpisodeCompletedAttribution.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Platform {
class DeviceFolders;
class DeviceInfo;
} // namespace Platform

namespace Platform::Sdk {
class IAttribution;
class IAttributionSdk;
class IBillingCatalogue;
} // namespace Platform::Sdk

namespace Orvane {
class ITimeManager;
namespace Config {
class FirebaseController;
class GameBalanceController;
} // namespace Config
} // namespace Orvane

namespace Orvane::StorageSystem {
class AccountSpecificStorage;
}

namespace Orvane::Analytics {

class AnalyticsForUa;
class AppsFlyerAnalytics;
class BankAnalytics;
class IAdProvider;

// Routes every event to the app-services event analytics and to the attribution SDK, each
// behind its remote filter and in the form that SDK takes, with the common parameters of the
// moment of delivery. Events raised before the service started wait in a queue that a focus
// loss writes to a file. Main thread only.
class AnalyticsController final : public AsyncInitializationServiceBase,
                                  public IAnalyticsController,
                                  public Platform::IInitializable,
                                  public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "AnalyticsController";
    // A longer text reaches the event analytics cut to this many characters and "...".
    static constexpr std::size_t MaxTextLength = 100;
    static constexpr std::size_t TruncatedTextLength = 96;

    struct Dependencies {
        Config::FirebaseController& firebaseController;
        Platform::Sdk::IAttribution& attribution;
        // The profile the common parameters describe; may be absent.
        Login::UserProfile* userProfile;
        Network::Client& client;
        Config::GameBalanceController& gameBalanceController;
        IAppsFlyerData& appsFlyerData;
        // The attribution wrapper's start, which this one waits for.
        const AsyncInitializationServiceBase& appsFlyerManager;
        const ITimeManager& timeManager;
        const Platform::DeviceInfo& device;
        const Platform::DeviceFolders& folders;
        StorageSystem::AppPreferences& preferences;
        // The engine's application-focus event (true: focus gained).
        Platform::Event<bool>& applicationFocus;
    };

    // What the revenue events use; each may be absent (no impressions, no attribution-only events).
    struct RevenueDependencies {
        IAdProvider* adProvider = nullptr;
        StorageSystem::AccountSpecificStorage* accountStorage = nullptr;
        Platform::Sdk::IAttributionSdk* attributionSdk = nullptr;
        const Platform::Sdk::IBillingCatalogue* billing = nullptr;
    };

    explicit AnalyticsController(Dependencies dependencies);
    AnalyticsController(Dependencies dependencies, RevenueDependencies revenue);
    ~AnalyticsController() override;

    using IAnalyticsController::SendEvent;
    void SendEvent(std::string_view name, AnalyticsOptions options, bool isClear,
                   const std::vector<EventParameter>& parameters) override;
    void SendAnalyticsForUAPurchase(const std::string& sku, bool isSubscription) override;

    // The attribution-only events, made on first use; null without the account storage.
    AppsFlyerAnalytics* GetAppsFlyerAnalytics();
    AnalyticsForUa* GetAnalyticsForUa() { return _analyticsForUa.get(); }

    std::vector<Platform::Task<bool>> DependentServices() const override;
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    void Initialize() override;
    void Dispose() override;

    void SaveCachedEventsToFile(bool isFocused);
    void SendOnConversionDataSuccess(const IAppsFlyerData::DataMap& conversionInfo);

    bool IsStarted() const { return _isInitialized; }
    CachedEventsController& CachedEvents();

    // The text a value of 100 characters or more reaches the event analytics as.
    static std::string TruncateForFirebase(std::string text);

private:
    EventsAndServicesController& Filter();
    void SendFirebaseEvent(std::string_view name, std::vector<EventParameter>& parameters);
    void SendAppsflyerEvent(std::string_view name, const std::vector<EventParameter>& parameters);

    Dependencies _d;
    RevenueDependencies _revenue;
    CommonParameters _commonParameters;
    std::unique_ptr<AppsFlyerAnalytics> _appsFlyerAnalytics;
    std::unique_ptr<AnalyticsForUa> _analyticsForUa;
    std::unique_ptr<BankAnalytics> _bankAnalytics;
    Platform::Subscription _impressionSubscription;
    std::optional<CachedEventsController> _cachedEventsController;
    std::optional<EventsAndServicesController> _eventsAndServicesController;
    bool _isInitialized = false;
    Platform::Subscription _conversionDataSubscription;
    Platform::Subscription _focusSubscription;
};

// The analytics service's attribution milestones, for a container that does not own them.
class AppsFlyerAnalyticsLink final : public IAppsFlyerAnalytics, public IEpisodeCompletedAttribution {
public:
    explicit AppsFlyerAnalyticsLink(AnalyticsController& analytics) : _analytics(analytics) { }
    void SendEpisodeStartedAccumulatedEventIfRequired(int episodeId) override;
    void SendEpisodeCompletedAccumulatedEventIfRequired(int episodeId, float normalizedProgress) override;

private:
    AnalyticsController& _analytics;
};

} // namespace Orvane::Analytics
