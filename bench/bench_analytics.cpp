// 10 000 events through the analytics pipeline into the local SDK stand-ins, as a started app
// sends them: the caller's list copied, the common parameters of the moment added, the filter
// asked, the values converted for each service and the lines handed to the SDK files. The
// files are written by their own threads, so the figure is what the main thread pays per
// event; the same run with the app-services file written on the calling thread shows what a
// blocking sink would cost, and the drain of the writer threads is timed apart.
#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/PreferenceStore.h"
#include "platform/device/ProtectedKeyStore.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Loop.h"
#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/LocalAppServices.h"
#include "platform/sdk/LocalAttribution.h"
#include "src/backend/client/AppSettings.h"
#include "src/backend/client/Client.h"
#include "src/backend/identity/IdentityHarness_testsupport.h"
#include "src/core/config/FirebaseController.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/RemoteConfigController.h"
#include "src/core/time/DeviceClock.h"
#include "src/core/time/ITimeManager.h"
#include "src/engagement/AnalyticsController.h"
#include "src/engagement/ScreenIdAnalyticsController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace Orvane;
namespace T = Orvane::Testing;

namespace {

// One benchmark iteration sends this many events, so the item counts and the time per event are
// scaled by it.
constexpr int EventsPerRun = 10'000;

class DeviceTime : public ITimeManager {
public:
    DateTime UtcNow() const override { return DeviceClock::System().UtcNow(); }
    // Converts this object's own UtcNow, so local and universal time come from the same device
    // clock.
    DateTime Now() const override { return DeviceClock::System().ToLocal(UtcNow()); }
};

class DiscardedAttribution final : public Platform::Sdk::IAttribution {
public:
    void SendEvent(const std::string&, const Platform::Sdk::AttributionEventValues& values) override
    {
        // Reading the size through DoNotOptimize keeps the compiler from treating the values as
        // unused, while nothing is stored or written.
        benchmark::DoNotOptimize(values.size());
    }
};

// Reports that there is no conversion data, and nothing here raises `changed`. Its other base lets
// the Pipeline mark it as initialized by hand.
class NoAttributionData : public AsyncInitializationServiceBase, public Analytics::IAppsFlyerData {
public:
    std::shared_ptr<const DataMap> ConversionData() const override { return nullptr; }
    Platform::Event<std::shared_ptr<const DataMap>>& OnConversionDataChanged() override { return changed; }
    Platform::Event<std::shared_ptr<const DataMap>> changed;
};

// Blocking replaces only the app-services analytics, and attribution events still go to
// LocalAttribution. Discard drops the events of both. Queued leaves both local SDKs in place.
enum class Sink { Queued, Blocking, Discard };

// The app-services SDK with its analytics file written on the calling thread, or not at all.
class OtherAppServices final : public Platform::Sdk::IAppServices {
public:
    class OtherAnalytics final : public Platform::Sdk::IAnalytics {
    public:
        explicit OtherAnalytics(std::filesystem::path file, bool discard)
            : _file(std::move(file)), _discard(discard) { }
        void LogEvent(const std::string& name, const Platform::Sdk::AnalyticsParameters& parameters) override
        {
            // Returns before any JSON is built, so the discarding run pays neither for this
            // conversion nor for the file.
            if (_discard) {
                benchmark::DoNotOptimize(parameters.size());
                return;
            }
            nlohmann::json params = nlohmann::json::object();
            // The visit keeps each value's own type, so 0.75 is written as a number and "toon" as
            // a string. If a name occurs twice, the later value replaces the earlier one.
            for (const auto& parameter : parameters)
                std::visit([&](const auto& v) { params[parameter.first] = v; }, parameter.second);
            _file.Append({{"kind", "event"}, {"name", name}, {"params", std::move(params)}});
        }
        // User ids, properties and consent are dropped in both modes; only events reach the file.
        void SetUserId(const std::string&) override { }
        void SetUserProperty(const std::string&, const std::string&) override { }
        void SetConsent(const std::map<Platform::Sdk::ConsentType, Platform::Sdk::ConsentStatus>&) override { }

    private:
        Platform::Sdk::JsonLinesFile _file;
        bool _discard;
    };

    // Keeps a reference to `inner`, which must outlive this object. Readiness, crash reports and
    // remote config are passed on to it, so start-up behaves as with the wrapped services and only
    // the analytics differ.
    OtherAppServices(Platform::Sdk::IAppServices& inner, std::filesystem::path file, bool discard)
        : _inner(inner), _analytics(std::move(file), discard)
    {
    }
    Platform::Task<Platform::Sdk::DependencyStatus> CheckAndFixDependenciesAsync() override
    {
        return _inner.CheckAndFixDependenciesAsync();
    }
    bool IsReady() const override { return _inner.IsReady(); }
    Platform::Sdk::ICrashReporter& Crashlytics() override { return _inner.Crashlytics(); }
    Platform::Sdk::IAnalytics& Analytics() override { return _analytics; }
    Platform::Sdk::IRemoteConfig& RemoteConfig() override { return _inner.RemoteConfig(); }

private:
    Platform::Sdk::IAppServices& _inner;
    OtherAnalytics _analytics;
};

// A started app's analytics over the local stand-ins in a scratch data folder.
struct Pipeline {
    // Builds the services in dependency order and runs the loop until analytics has started or the
    // wait ends. Process 1234 with the Blocking sink gets a folder name ending in "-1234-1", so
    // benchmark programs running side by side do not share files.
    explicit Pipeline(Sink sink)
        : folder(std::filesystem::temp_directory_path() / ("quillora-bench-analytics-" + std::to_string(::getpid()) +
                                                           "-" + std::to_string(static_cast<int>(sink))))
    {
        // Clears anything an interrupted run left under the same name, before the stores below
        // open their files there.
        std::filesystem::remove_all(folder);
        folders = std::make_unique<Platform::DeviceFolders>(folder);
        device = std::make_unique<Platform::DeviceInfo>(*folders, Platform::DeviceInfoOptions{});
        http = std::make_unique<Platform::HttpClient>(loop);
        endpoints = std::make_unique<ServerEndpointsConfig>(settings, serverUrl, "http://127.0.0.1:9");
        client = std::make_unique<Network::Client>(*http, *device, localization, authLink, analyticsLink, userLink,
                                                   *endpoints, appsFlyerId, advertisingId);
        // Preferences and keys live in the scratch folder, so the run leaves the user's own
        // settings alone and the destructor can remove them.
        store = std::make_unique<Platform::PreferenceStore>(folder / "prefs.json");
        preferences = std::make_unique<StorageSystem::AppPreferences>(*store);
        keyStore = std::make_unique<Platform::ProtectedKeyStore>(folder / "keys.json");
        auth = std::make_unique<Login::AuthService>(Login::AuthService::Dependencies{
            *client, {}, analyticsLink, accountStorage, selector, gdpr, *keyStore, *preferences, *device});
        profile = std::make_unique<Login::UserProfile>(*auth, *client, nullptr);
        // A ghost account filled in by hand takes the place of a sign-in, so the profile has a
        // user without a server's answer.
        auto info = std::make_shared<Protocol::AccountInfoResource>();
        info->id = 4242;
        info->ghostId = "ghost-4242";
        info->isGhost = true;
        info->createdAt = 1'700'000'000;
        info->balances = {{"coins", 50}};
        profile->UpdateUserData(info);
        // Marks the profile as ready, since no real initialization is run for it here.
        profile->TrySetInitializationResult(true);

        Platform::Sdk::LocalAppServicesOptions options{folder / "sdk", {}};
        options.readinessDelay = std::chrono::milliseconds(0);
        localServices = std::make_unique<Platform::Sdk::LocalAppServices>(*http, options);
        Platform::Sdk::IAppServices* services = localServices.get();
        // The local services are kept in every mode, as the wrapper forwards to them; `services`
        // then points at whichever object the controllers should use.
        if (sink != Sink::Queued) {
            other = std::make_unique<OtherAppServices>(*localServices, folder / "sdk" / "analytics.jsonl",
                                                       sink == Sink::Discard);
            services = other.get();
        }
        // Created even when events are discarded, because Drain flushes it in every mode.
        attributionSdk = std::make_unique<Platform::Sdk::LocalAttribution>(folder / "sdk" / "attribution.jsonl");
        Platform::Sdk::IAttribution* attributionTarget = attributionSdk.get();
        if (sink == Sink::Discard)
            attributionTarget = &discarded;
        firebase = std::make_unique<Config::FirebaseController>(*services);
        remoteConfig = std::make_unique<Config::RemoteConfigController>(*firebase, *services, *preferences, "1.0.0");
        gameBalance = std::make_unique<Config::GameBalanceController>(*remoteConfig);
        // Set before the controller starts, so attribution already counts as initialized when the
        // controller is given it.
        attribution.TrySetInitializationResult(true);
        // The fields are filled by position, so their order must match the Dependencies struct.
        // `attribution` appears twice on purpose: one object fills two neighbouring entries.
        controller = std::make_unique<Analytics::AnalyticsController>(Analytics::AnalyticsController::Dependencies{
            *firebase, *attributionTarget, profile.get(), *client, *gameBalance, attribution, attribution, time,
            *device, *folders, *preferences, focus});
        controller->Initialize();
        Platform::CancellationTokenSource source;
        // Both starts are set going before the loop runs, but only the controller's is waited for.
        // The token source stays in scope throughout and is not cancelled.
        auto firebaseStart = firebase->StartInitializationAsync(source.Token());
        auto start = controller->StartInitializationAsync(source.Token());
        loop.RunUntil([&] { return start.IsCompleted(); }, 10000);
        // False after a failure and also when the wait ran out; RunSends then skips the benchmark.
        started = start.IsCompletedSuccessfully();
    }
    ~Pipeline()
    {
        // The controller is disposed of and destroyed first because it was given the SDK objects
        // by reference. The folder is deleted after the attribution file and the wrapper have been
        // released.
        controller->Dispose();
        controller.reset();
        attributionSdk.reset();
        other.reset();
        std::filesystem::remove_all(folder);
    }

    // Waits for the SDK files' writer threads.
    void Drain()
    {
        // With the Blocking or Discard sink, the controller's events go to the wrapper's analytics
        // instead, so this flush has none of them to wait for.
        localServices->LocalAnalyticsService().Flush();
        attributionSdk->Flush();
    }

    std::filesystem::path folder;
    Platform::Loop loop;
    // Held by pointer, like the other services below, so that they can be built in the constructor
    // body after the old folder has been removed.
    std::unique_ptr<Platform::DeviceFolders> folders;
    std::unique_ptr<Platform::DeviceInfo> device;
    std::unique_ptr<Platform::HttpClient> http;
    AppSettings settings;
    T::FakeServerUrlConfig serverUrl;
    T::FakeLocalizationManager localization;
    T::FakeAuthService authLink;
    T::FakeAnalytics analyticsLink;
    T::FakeUserProfile userLink;
    T::FakeAppsFlyer appsFlyerId;
    T::FakeAdvertisingId advertisingId;
    std::unique_ptr<ServerEndpointsConfig> endpoints;
    std::unique_ptr<Network::Client> client;
    std::unique_ptr<Platform::PreferenceStore> store;
    std::unique_ptr<StorageSystem::AppPreferences> preferences;
    std::unique_ptr<Platform::ProtectedKeyStore> keyStore;
    T::RecordingStorage storage;
    T::FakeCurrentUser currentUser;
    // Refers to the two fakes above, which must therefore be declared before it.
    StorageSystem::AccountSpecificStorage accountStorage{currentUser, storage};
    T::FakeLoginService google;
    // Only the first of the three login services is supplied; the benchmark does not sign in.
    Login::LoginServiceSelector selector{&google, nullptr, nullptr};
    T::FakeGdpr gdpr;
    std::unique_ptr<Login::AuthService> auth;
    std::unique_ptr<Login::UserProfile> profile;
    std::unique_ptr<Platform::Sdk::LocalAppServices> localServices;
    std::unique_ptr<OtherAppServices> other;
    DiscardedAttribution discarded;
    std::unique_ptr<Platform::Sdk::LocalAttribution> attributionSdk;
    std::unique_ptr<Config::FirebaseController> firebase;
    std::unique_ptr<Config::RemoteConfigController> remoteConfig;
    std::unique_ptr<Config::GameBalanceController> gameBalance;
    NoAttributionData attribution;
    DeviceTime time;
    Platform::Event<bool> focus;
    std::unique_ptr<Analytics::AnalyticsController> controller;
    // Set at the very end of the constructor.
    bool started = false;
};

// The parameter list is built once per call, so its construction is spread over 10 000 events;
// what the controller does with it for each event is measured in full.
void SendEvents(Analytics::AnalyticsController& controller)
{
    // A typical mix: screen opens and an event with a few parameters of each kind.
    std::vector<Analytics::EventParameter> parameters{
        {"content_id", 31}, {"content_type", "toon"}, {"progress", 0.75}, {"reading_time_sec", 42L}};
    for (int i = 0; i < EventsPerRun; ++i) {
        // Even numbers open a screen and odd ones report progress, which makes 5000 of each.
        if (i % 2 == 0)
            Analytics::ScreenIdAnalyticsController::SendScreenOpenAnalytics(controller, "toon_page");
        else
            controller.SendEvent("progress_update_mobile", parameters);
    }
}

// Shared by the three sink benchmarks, so they differ in nothing but the sink. The pipeline is
// built once, outside the timed loop.
void RunSends(benchmark::State& state, Sink sink)
{
    Pipeline pipeline(sink);
    if (!pipeline.started) {
        state.SkipWithError("analytics did not start");
        return;
    }
    for (auto _ : state) {
        SendEvents(*pipeline.controller);
        // Emptying the queues is kept off the clock, yet done after every iteration: otherwise
        // lines left from one iteration would still be written during the next and disturb its
        // timing.
        state.PauseTiming();
        pipeline.Drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * EventsPerRun);
    // The rate flag divides the events by the elapsed time and the invert flag turns that round.
    // For example, 10 iterations in 0.5 s are 200 000 events a second, or 0.000005 s each, which
    // the console shows with a micro prefix.
    state.counters["us_per_event"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * EventsPerRun,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// What the main thread pays: the SDK files are written by their own threads.
void BM_TenThousandEventsQueuedSink(benchmark::State& state)
{
    RunSends(state, Sink::Queued);
}
// Wall time is used for the rates, so time the main thread spends waiting is counted as well as
// its processor time.
BENCHMARK(BM_TenThousandEventsQueuedSink)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same events with the app-services file appended on the calling thread.
void BM_TenThousandEventsBlockingSink(benchmark::State& state)
{
    RunSends(state, Sink::Blocking);
}
// Compared with the queued run, the difference is the price of converting and appending each
// app-services line before the call returns.
BENCHMARK(BM_TenThousandEventsBlockingSink)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pipeline alone: the SDKs drop what they get.
void BM_TenThousandEventsNoSink(benchmark::State& state)
{
    RunSends(state, Sink::Discard);
}
// Serves as the floor: subtracting it from the other two runs leaves what their sinks add on the
// calling thread.
BENCHMARK(BM_TenThousandEventsNoSink)->Unit(benchmark::kMillisecond)->UseRealTime();

// The writer threads' own work for 10 000 events, off the main thread.
void BM_TenThousandEventsDrain(benchmark::State& state)
{
    Pipeline pipeline(Sink::Queued);
    for (auto _ : state) {
        // The reverse of RunSends: sending is off the clock and the wait in Drain is timed.
        state.PauseTiming();
        SendEvents(*pipeline.controller);
        state.ResumeTiming();
        pipeline.Drain();
    }
    // Here the item rate relates the events sent to the time spent draining, not to the time spent
    // sending.
    state.SetItemsProcessed(state.iterations() * EventsPerRun);
}
// The main thread mostly waits while other threads write, so its processor time would show little
// of the work; wall time is the meaningful figure.
BENCHMARK(BM_TenThousandEventsDrain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
