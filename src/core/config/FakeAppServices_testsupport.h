/*
 * Stands in for the app-services SDK in tests: public fields set the answers beforehand and record
 * the calls afterwards. The dependency check decides whether the services are ready, and only then
 * can the remote configuration be reached. There, values move in two steps, as `FetchAsync` copies
 * `served` to `fetched` and `ActivateAsync` moves `fetched` to `active`, the only map that
 * `GetValue` reads.
 */
#pragma once

#include "platform/runtime/TaskCompletionSource.h"
#include "platform/sdk/IAppServices.h"

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvane::Config::Testing {

// Remote configuration whose fetch outcome a test sets; every task completes at once.
class FakeRemoteConfig final : public Platform::Sdk::IRemoteConfig {
public:
    Platform::Sdk::ConfigSettings GetConfigSettings() const override { return settings; }
    Platform::Task<> SetConfigSettingsAsync(Platform::Sdk::ConfigSettings newSettings) override
    {
        settings = newSettings;
        return Platform::Task<>::CompletedTask();
    }
    // Stored only for inspection; `GetValue` does not fall back to these values.
    Platform::Task<> SetDefaultsAsync(std::map<std::string, std::string> newDefaults) override
    {
        defaults = std::move(newDefaults);
        ++setDefaultsCalls;
        return Platform::Task<>::CompletedTask();
    }
    Platform::Task<> FetchAsync(std::chrono::milliseconds cacheExpiration) override
    {
        // Recorded first, so held and failing fetches count as well.
        fetchExpirations.push_back(cacheExpiration);
        // A held fetch returns before the status and `fetched` are touched, and completing it
        // later does not change them either.
        if (holdFetch) {
            heldFetch.emplace();
            return heldFetch->GetTask();
        }
        // The failure arrives through the task, not as a direct throw, and leaves `info` as it
        // was.
        if (fetchThrows)
            return Platform::Task<>::FromException(std::make_exception_ptr(std::runtime_error("no network")));
        info.LastFetchStatus = fetchStatus;
        info.LastFetchFailureReason = failureReason;
        // A copy, so `served` answers later fetches too. After any other status, values fetched
        // earlier stay waiting for activation.
        if (fetchStatus == Platform::Sdk::LastFetchStatus::Success)
            fetched = served;
        return Platform::Task<>::CompletedTask();
    }
    Platform::Task<bool> ActivateAsync() override
    {
        ++activations;
        // True whenever a fetch is waiting, even if its values equal the active ones. After one
        // successful fetch, the first activation gives true and a second gives false.
        const bool changed = fetched.has_value();
        if (fetched)
            active = *std::move(fetched);
        // Moving out of an optional leaves it engaged, so without the reset the next activation
        // would report a change and replace `active` with the moved-from map.
        fetched.reset();
        return Platform::Task<bool>::FromResult(changed);
    }
    Platform::Sdk::ConfigInfo Info() const override { return info; }
    Platform::Sdk::ConfigValue GetValue(const std::string& key) const override
    {
        const auto found = active.find(key);
        // A missing key gives a default-made value, while a found one is marked as remote.
        if (found == active.end())
            return {};
        return {found->second, Platform::Sdk::ValueSource::RemoteValue};
    }
    std::map<std::string, Platform::Sdk::ConfigValue> GetAll() const override { return {}; }

    // What the service answers on the next fetch.
    std::map<std::string, std::string> served;
    Platform::Sdk::LastFetchStatus fetchStatus = Platform::Sdk::LastFetchStatus::Success;
    Platform::Sdk::FetchFailureReason failureReason = Platform::Sdk::FetchFailureReason::Error;
    bool fetchThrows = false;
    // Keeps the fetch pending until the test completes `heldFetch`.
    bool holdFetch = false;
    std::optional<Platform::TaskCompletionSource<>> heldFetch;

    Platform::Sdk::ConfigSettings settings;
    Platform::Sdk::ConfigInfo info;
    std::map<std::string, std::string> defaults;
    std::optional<std::map<std::string, std::string>> fetched;
    std::map<std::string, std::string> active;
    std::vector<std::chrono::milliseconds> fetchExpirations;
    int activations = 0;
    int setDefaultsCalls = 0;
};

// Keeps only the uncaught-exception setting; logs, exceptions and user ids are dropped.
class FakeCrashReporter final : public Platform::Sdk::ICrashReporter {
public:
    void Log(const std::string&) override { }
    void RecordException(const std::string&, const std::string&, const std::string&) override { }
    void SetUserId(const std::string&) override { }
    void SetReportUncaughtExceptionsAsFatal(bool enabled) override { uncaughtAsFatal = enabled; }
    bool uncaughtAsFatal = false;
};

class FakeAnalytics final : public Platform::Sdk::IAnalytics {
public:
    void LogEvent(const std::string&, const Platform::Sdk::AnalyticsParameters&) override { }
    void SetUserId(const std::string&) override { }
    void SetUserProperty(const std::string&, const std::string&) override { }
    void SetConsent(const std::map<Platform::Sdk::ConsentType, Platform::Sdk::ConsentStatus>& consent) override
    {
        consents.push_back(consent);
    }
    // One entry for each `SetConsent` call, in call order.
    std::vector<std::map<Platform::Sdk::ConsentType, Platform::Sdk::ConsentStatus>> consents;
};

// The app-services SDK; the dependency check answers when the test says so (or at once).
class FakeAppServices final : public Platform::Sdk::IAppServices {
public:
    // Has three outcomes: a faulted task, an immediate answer with `status`, or a pending task
    // that `Answer()` completes. `checkThrows` takes precedence over `answerAtOnce`, and `checks`
    // counts all three.
    Platform::Task<Platform::Sdk::DependencyStatus> CheckAndFixDependenciesAsync() override
    {
        ++checks;
        if (checkThrows)
            return Platform::Task<Platform::Sdk::DependencyStatus>::FromException(
                std::make_exception_ptr(std::runtime_error("dependency check broke")));
        if (answerAtOnce) {
            ready = status == Platform::Sdk::DependencyStatus::Available;
            return Platform::Task<Platform::Sdk::DependencyStatus>::FromResult(status);
        }
        // Each pending check replaces the source, so `Answer()` completes only the latest one.
        pending = Platform::TaskCompletionSource<Platform::Sdk::DependencyStatus>();
        return pending.GetTask();
    }
    void Answer()
    {
        // Set before the task completes, so code that runs on the result can already call
        // `RemoteConfig()`. Any status but `Available` leaves the services not ready.
        ready = status == Platform::Sdk::DependencyStatus::Available;
        pending.TrySetResult(status);
    }
    bool IsReady() const override { return ready; }
    Platform::Sdk::ICrashReporter& Crashlytics() override { return crashReporter; }
    Platform::Sdk::IAnalytics& Analytics() override { return analytics; }
    Platform::Sdk::IRemoteConfig& RemoteConfig() override
    {
        // Makes a use before a successful check fail loudly; crash reporting and analytics have no
        // such guard.
        if (!ready)
            throw std::logic_error("The app services are not ready");
        return remoteConfig;
    }

    Platform::Sdk::DependencyStatus status = Platform::Sdk::DependencyStatus::Available;
    bool answerAtOnce = true;
    bool checkThrows = false;
    bool ready = false;
    int checks = 0;
    Platform::TaskCompletionSource<Platform::Sdk::DependencyStatus> pending;
    FakeCrashReporter crashReporter;
    FakeAnalytics analytics;
    FakeRemoteConfig remoteConfig;
};

} // namespace Orvane::Config::Testing
