/*
 * Sets up an analytics service whose surroundings a test controls, and lets the test see what each
 * SDK was sent. The fakes record calls or return preset values, and the harness owns them beside
 * the real configuration controllers built over them. The constructor prepares the default
 * configuration and builds the services. A test then calls Start, drives the account, headers,
 * clock or attribution data, and reads back the recorded event names. Calling Create again
 * replaces the controllers but leaves the fakes, with their recordings, in place.
 */
#pragma once

#include "platform/sdk/IAttribution.h"
#include "src/backend/identity/IdentityHarness_testsupport.h"
#include "src/core/config/FakeAppServices_testsupport.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/FirebaseController.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/RemoteConfigController.h"
#include "src/core/config/records/AnalyticEventServicesConfig.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/DateExtensions.h"
#include "src/engagement/AnalyticsController.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Analytics::Testing {

using Orvane::Testing::ErrorLines;
using Orvane::Testing::Reply;

struct SdkEvent {
    std::string name;
    Platform::Sdk::AnalyticsParameters parameters;
};

class RecordingSdkAnalytics final : public Platform::Sdk::IAnalytics {
public:
    void LogEvent(const std::string& name, const Platform::Sdk::AnalyticsParameters& parameters) override
    {
        // The event holds its own copies, so it can be read long after the caller's name and
        // parameters are gone.
        events.push_back({name, parameters});
    }
    // User id, user properties and consent are dropped, so a test cannot check them through this
    // recorder.
    void SetUserId(const std::string&) override { }
    void SetUserProperty(const std::string&, const std::string&) override { }
    void SetConsent(const std::map<Platform::Sdk::ConsentType, Platform::Sdk::ConsentStatus>&) override { }
    std::vector<SdkEvent> events;
};

// The app-services SDK, available at once, keeping what its analytics got.
class RecordingAppServices final : public Platform::Sdk::IAppServices {
public:
    Platform::Task<Platform::Sdk::DependencyStatus> CheckAndFixDependenciesAsync() override
    {
        // Nothing in the harness sets this back to false, so after a second Create the SDK reports
        // ready even before the new controllers have run their check.
        ready = true;
        return Platform::Task<Platform::Sdk::DependencyStatus>::FromResult(Platform::Sdk::DependencyStatus::Available);
    }
    bool IsReady() const override { return ready; }
    Platform::Sdk::ICrashReporter& Crashlytics() override { return crashReporter; }
    Platform::Sdk::IAnalytics& Analytics() override { return analytics; }
    Platform::Sdk::IRemoteConfig& RemoteConfig() override { return remoteConfig; }

    bool ready = false;
    Config::Testing::FakeCrashReporter crashReporter;
    Config::Testing::FakeRemoteConfig remoteConfig;
    RecordingSdkAnalytics analytics;
};

struct AttributionEvent {
    std::string name;
    Platform::Sdk::AttributionEventValues values;
};

class RecordingAttribution final : public Platform::Sdk::IAttribution {
public:
    void SendEvent(const std::string& name, const Platform::Sdk::AttributionEventValues& values) override
    {
        events.push_back({name, values});
    }
    std::vector<AttributionEvent> events;
};

class FakeAppsFlyerData final : public IAppsFlyerData {
public:
    std::shared_ptr<const DataMap> ConversionData() const override { return data; }
    Platform::Event<std::shared_ptr<const DataMap>>& OnConversionDataChanged() override { return changed; }
    // Plays the arrival of conversion data. Until the first call ConversionData returns null. Each
    // call puts a new map in place and leaves the old one unedited, so whoever still holds the
    // earlier pointer keeps reading the earlier values.
    void Arrive(DataMap map)
    {
        data = std::make_shared<const DataMap>(std::move(map));
        // Raised after the field is set, so a handler that calls ConversionData gets the new map
        // and not the previous one.
        changed.Invoke(data);
    }
    std::shared_ptr<const DataMap> data;
    Platform::Event<std::shared_ptr<const DataMap>> changed;
};

// A start-up service whose completion the test sets.
class StartedService final : public AsyncInitializationServiceBase { };

// A clock that stands still until the test moves it. UtcNow and Now return the same value, so
// results do not depend on the time zone of the machine.
class FixedTime final : public ITimeManager {
public:
    DateTime UtcNow() const override { return now; }
    DateTime Now() const override { return now; }
    void SetUnixMilliseconds(std::int64_t ms) { now = DateExtensions::UnixMillisecondsToUtcDateTime(ms); }
    DateTime now = DateExtensions::UnixMillisecondsToUtcDateTime(1'750'000'000'000);
};

// The analytics service over recording SDKs, a real content client on a loopback server and
// a real profile that the test fills. Create builds a new service over the same data folder,
// as the next run of the app would.
class AnalyticsHarness {
public:
    explicit AnalyticsHarness(std::vector<ServiceSettings> filters = {})
    {
        auto record = std::make_shared<AnalyticEventServicesConfig>();
        // The filters have to be in the defaults before Create runs, because Create hands the
        // controller a copy of that map.
        record->serviceSettingsDatas = std::move(filters);
        defaults.emplace(std::string(FirebaseNames::AnalyticEventServicesConfig), record);
        // The profile's own start is not run: the test fills the account itself.
        identity.profile->TrySetInitializationResult(true);
        // Start does not run this service, so its result is set here once for the whole life of
        // the harness.
        appsFlyerStart.TrySetInitializationResult(true);
        Create();
    }
    ~AnalyticsHarness()
    {
        if (analytics)
            analytics->Dispose();
    }

    void Create()
    {
        if (analytics)
            analytics->Dispose();
        // Each controller was built from references to earlier ones, so they are released in
        // reverse order. Assigning the new firebase first would destroy the old one while its
        // dependents still existed.
        analytics.reset();
        gameBalance.reset();
        remoteConfig.reset();
        firebase.reset();
        firebase = std::make_unique<Config::FirebaseController>(sdk);
        remoteConfig = std::make_unique<Config::RemoteConfigController>(*firebase, sdk, identity.preferences, "1.0.0");
        // The provider captures this copy by value. A later change to defaults therefore reaches
        // the game balance only through another Create.
        Config::ConfigMap configs = defaults;
        gameBalance = std::make_unique<Config::GameBalanceController>(*remoteConfig, [configs] { return configs; });
        analytics = std::make_unique<AnalyticsController>(
            AnalyticsController::Dependencies{*firebase, attribution, profile, *identity.h.client, *gameBalance,
                                              appsFlyerData, appsFlyerStart, time, identity.h.device,
                                              identity.h.folders, identity.preferences, focus},
            revenue);
        analytics->Initialize();
    }

    // Runs the starts the service waits for, then its own.
    bool Start()
    {
        // The four starts are begun without waiting in between; the loop below then drives them
        // together.
        firebaseStart = firebase->StartInitializationAsync(lifetime.Token());
        remoteStart = remoteConfig->StartInitializationAsync(lifetime.Token());
        balanceStart = gameBalance->StartInitializationAsync(lifetime.Token());
        analyticsStart = analytics->StartInitializationAsync(lifetime.Token());
        // The limit keeps a start that never finishes from hanging the test. If it runs out, the
        // task is not complete and Start returns false.
        identity.h.loop.RunUntil([this] { return analyticsStart.IsCompleted(); }, 5000);
        return analyticsStart.IsCompletedSuccessfully() && analytics->IsStarted();
    }

    // The names of the events each SDK got, in their order.
    std::vector<std::string> FirebaseEventNames() const
    {
        std::vector<std::string> names;
        names.reserve(sdk.analytics.events.size());
        for (const SdkEvent& event : sdk.analytics.events)
            names.push_back(event.name);
        return names;
    }
    std::vector<std::string> AttributionEventNames() const
    {
        std::vector<std::string> names;
        names.reserve(attribution.events.size());
        for (const AttributionEvent& event : attribution.events)
            names.push_back(event.name);
        return names;
    }

    // An account as the back end describes one.
    void SetAccount(int coins, std::string email = "reader@example.com")
    {
        auto info = std::make_shared<Protocol::AccountInfoResource>();
        info->id = 4242;
        info->ghostId = "ghost-4242";
        info->isGhost = true;
        info->email = std::move(email);
        info->createdAt = 1'700'000'000;
        info->balances = {{"coins", coins}};
        identity.profile->UpdateUserData(info);
    }

    // One answer of the content back end carrying the analytics headers.
    void ReceiveHeaders(std::vector<std::pair<std::string, std::string>> headers)
    {
        // The headers are captured by value, so the reply does not depend on this method's
        // argument still existing.
        identity.h.SetReply([headers](const std::string&) {
            Reply reply;
            reply.headers = headers;
            return reply;
        });
        auto sending = identity.h.Send("/v1/ping");
        // Waiting here means the exchange is over when the method returns, and the test can look
        // at its effects at once.
        identity.h.WaitFor(sending);
    }

    // Declared first and so destroyed last, after the services that were given its client, folders
    // and preferences.
    Orvane::Testing::IdentityHarness identity;
    RecordingAppServices sdk;
    RecordingAttribution attribution;
    FakeAppsFlyerData appsFlyerData;
    StartedService appsFlyerStart;
    FixedTime time;
    Platform::Event<bool> focus;
    Config::ConfigMap defaults;
    // What the revenue events use; none unless the test gives them before Create.
    AnalyticsController::RevenueDependencies revenue;
    // Not owned. Its initializer reads identity, which must therefore stay declared above it.
    Login::UserProfile* profile = identity.profile.get();

    std::unique_ptr<Config::FirebaseController> firebase;
    std::unique_ptr<Config::RemoteConfigController> remoteConfig;
    std::unique_ptr<Config::GameBalanceController> gameBalance;
    std::unique_ptr<AnalyticsController> analytics;
    // Create does not renew this source, so services built later take their tokens from the same
    // one.
    Platform::CancellationTokenSource lifetime;
    Platform::Task<> firebaseStart, remoteStart, balanceStart, analyticsStart;
};

} // namespace Orvane::Analytics::Testing
