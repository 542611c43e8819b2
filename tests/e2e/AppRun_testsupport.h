#pragma once

#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/PreferenceStore.h"
#include "platform/device/ProtectedKeyStore.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/client/AppSettings.h"
#include "src/backend/client/Client.h"
#include "src/core/config/IServerUrlConfigProvider.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/LoginServiceSelector.h"
#include "src/backend/identity/UserProfile.h"
#include "src/community/ILoginService.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AppFilesUtility.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/storage/LocalStorage.h"
#include "src/engagement/IAdvertisingIdController.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/RemoteLocalizationSource.h"
#include "src/ui/UnicodeEmojiToSprites.h"
#include "platform/sdk/LocalAppServices.h"
#include "platform/sdk/LocalAttribution.h"
#include "src/core/config/FirebaseController.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/RemoteConfigController.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/core/time/DeviceClock.h"
#include "src/core/time/ITimeManager.h"
#include "src/engagement/AnalyticsController.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/IAppsFlyerData.h"
#include "src/engagement/IAppsFlyerManager.h"
#include "src/engagement/IGdprController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::E2e {

// Every engine log entry written while it lives, from any thread.
class RunLog {
public:
    RunLog();
    std::vector<std::string> Entries() const;
    // The entries that hold the text.
    std::vector<std::string> EntriesWith(const std::string& text) const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _entries;
    Platform::Subscription _subscription;
};

// The analytics entry the services are given: notes the name of every event raised in this
// run and hands the event on to the app's analytics service.
class AnalyticsEntry : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view name, Analytics::AnalyticsOptions options, bool isClear,
                   const std::vector<Analytics::EventParameter>& parameters) override
    {
        events.emplace_back(name);
        if (controller)
            controller->SendEvent(name, options, isClear, parameters);
    }
    std::vector<std::string> events;
    Analytics::IAnalyticsController* controller = nullptr;
};

// Later subsystems, recorded instead of built.
class ConsentStep : public Analytics::IGdprController {
public:
    Platform::TaskCompletionSource<> applied;
    Platform::Task<> GdprApplyTask() const override { return applied.GetTask(); }
    std::string GetDocumentUrl(Protocol::LegalDocumentType) const override { return {}; }
};

// The attribution wrapper before the consent step exists: it starts at once and never
// receives conversion data.
class NoAttribution : public AsyncInitializationServiceBase,
                      public Analytics::IAppsFlyerManager,
                      public Analytics::IAdvertisingIdController,
                      public Analytics::IAppsFlyerData {
public:
    std::string AppsflyerId() const override { return {}; }
    bool TryGetAdvertisingId(std::string&) override { return false; }
    std::shared_ptr<const DataMap> ConversionData() const override { return nullptr; }
    Platform::Event<std::shared_ptr<const DataMap>>& OnConversionDataChanged() override { return _conversionData; }

private:
    Platform::Event<std::shared_ptr<const DataMap>> _conversionData;
};

// The app's clock before the first ping: the device's.
class DeviceTime : public ITimeManager {
public:
    DateTime UtcNow() const override { return DeviceClock::System().UtcNow(); }
    DateTime Now() const override { return DeviceClock::System().ToLocal(UtcNow()); }
};

// Remote configuration not started: the API root stays the one given at start.
class NoRemoteServerUrl : public IServerUrlConfigProvider {
public:
    bool IsInitializedSuccessfully() const override { return false; }
    Platform::Event<>& OnInitialized() override { return _initialized; }
    std::optional<ServerUrlOverride> GetServerUrlConfig() override { return std::nullopt; }

private:
    Platform::Event<> _initialized;
};

// The Google sign-in stand-in: its id token goes to the back end's Google login.
class GoogleSignIn : public Login::ILoginService {
public:
    void LogOut() override { }
    std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>> GetLinkRequest(const std::string& token) override;
};

// One start of the app on a data folder: the platform, the back-end client and the services
// it stands on, wired by hand in the order the phases bind them. Owns the frame loop
// (manual clock); every wait for real I/O goes through RunUntil, with a generous real-time
// limit so a loaded machine (sanitizers, parallel tests) never fails a wait that would pass.
class AppRun {
public:
    AppRun(const std::filesystem::path& dataDir, const std::string& apiRoot);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // Starts the credentials and profile services as the start-up driver does.
    void StartIdentity();
    // Both identity services finished their start (successfully or not).
    bool WaitForIdentity(double ms = 30000);
    // Starts the app-services SDK, remote configuration, the attribution stand-in and
    // analytics, as the start-up driver does; analytics also waits for the profile and for
    // the attribution stand-in, which the test completes as the consent step would.
    void StartAnalytics();
    // Every service StartAnalytics started finished its start (successfully or not).
    bool WaitForAnalytics(double ms = 30000);
    // The app-services SDK's analytics file with everything logged so far written out.
    std::filesystem::path FlushedAnalyticsFile();

    template <class T>
    bool WaitFor(const Platform::Task<T>& task, double ms = 30000)
    {
        return loop.RunUntil([&] { return task.IsCompleted(); }, ms);
    }
    bool WaitUntil(const std::function<bool()>& pred, double ms = 30000) { return loop.RunUntil(pred, ms); }

    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::DeviceFolders folders;
    Platform::DeviceInfo device;
    Platform::HttpClient http{loop};
    Platform::PreferenceStore preferenceStore;
    Platform::ProtectedKeyStore keyStore;
    StorageSystem::AppPreferences preferences{preferenceStore};
    StorageSystem::AppFilesUtility appFiles{folders};
    StorageSystem::LocalStorage storage{folders};

    AnalyticsEntry analytics;
    ConsentStep consent;
    NoAttribution attribution;
    NoRemoteServerUrl remoteServerUrl;
    GoogleSignIn google;
    Login::LoginServiceSelector selector{&google, nullptr, nullptr};

    AppSettings appSettings;
    ServerEndpointsConfig endpoints;
    Localization::LocalizationManager localization;

private:
    // The client and the credentials service need each other; the client reaches the
    // credentials and the profile through these until both exist.
    struct AuthLink : Login::IAuthService {
        explicit AuthLink(AppRun& owner) : run(&owner) { }
        AppRun* run;
        std::optional<std::string> Token() const override;
        std::optional<std::string> Id() const override;
        std::string GetDeviceUniqueId() const override;
    };
    struct ProfileLink : Login::IUserProfile, StorageSystem::ICurrentUserIdProvider {
        Login::UserProfile* profile = nullptr;
        Platform::Event<> unused;
        Platform::Event<>& OnUserChanged() override { return profile ? profile->OnUserChanged() : unused; }
        int GetCurrentUserId() const override { return profile ? profile->Id() : 0; }
    };
    AuthLink _authLink{*this};
    ProfileLink _profileLink;

public:
    StorageSystem::AccountSpecificStorage accountStorage{_profileLink, storage};
    Network::Client client;
    Login::AuthService auth;
    Login::UserProfile profile;
    UI::ContentLoaderPool loaders{&http};
    UI::RemoteLocalizationSource remoteTexts{client, loaders};
    UI::UnicodeEmojiToSprites emoji;

    Platform::Sdk::LocalAppServices appServices;
    Platform::Sdk::LocalAttribution attributionSdk;
    Config::FirebaseController firebase{appServices};
    Config::RemoteConfigController remoteConfig;
    Config::GameBalanceController gameBalance{remoteConfig};
    DeviceTime time;
    Platform::Event<bool> applicationFocus;
    Analytics::AnalyticsController analyticsController;

    Platform::CancellationTokenSource startCancellation;
    Platform::Task<> authStart;
    Platform::Task<> profileStart;
    Platform::Task<> firebaseStart, remoteConfigStart, gameBalanceStart, attributionStart, analyticsStart;
};

} // namespace Orvane::E2e
