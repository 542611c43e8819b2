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
#include "src/engagement/IAppsFlyerData.h"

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
}

namespace Orvane {
class ITimeManager;
namespace Config {
class FirebaseController;
class GameBalanceController;
} // namespace Config
} // namespace Orvane

namespace Orvane::Analytics {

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

    explicit AnalyticsController(Dependencies dependencies);
    ~AnalyticsController() override;

    using IAnalyticsController::SendEvent;
    void SendEvent(std::string_view name, AnalyticsOptions options, bool isClear,
                   const std::vector<EventParameter>& parameters) override;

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
    CommonParameters _commonParameters;
    std::optional<CachedEventsController> _cachedEventsController;
    std::optional<EventsAndServicesController> _eventsAndServicesController;
    bool _isInitialized = false;
    Platform::Subscription _conversionDataSubscription;
    Platform::Subscription _focusSubscription;
};

} // namespace Orvane::Analytics
