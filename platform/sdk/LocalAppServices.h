#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/sdk/IAppServices.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalCrashReporter.h"
#include "platform/sdk/LocalRemoteConfig.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace Platform {
class HttpClient;
}

namespace Platform::Sdk {

struct LocalAppServicesOptions {
    // Folder of the SDK's files: crash reports, analytics and remote-configuration state.
    std::filesystem::path folder;
    // The remote-configuration service (the development back end serves one).
    std::string remoteConfigUrl;
    // How long the dependency check takes, as on a phone (manual clock time in tests).
    std::chrono::milliseconds readinessDelay{50};
    DependencyStatus dependencyStatus = DependencyStatus::Available;
};

// Local stand-in for the app-services SDK: "crashlytics.jsonl", "analytics.jsonl" and
// "remote_config.json" in its folder.
class LocalAppServices : public IAppServices {
public:
    LocalAppServices(HttpClient& http, LocalAppServicesOptions options);
    ~LocalAppServices() override;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    bool IsReady() const override { return _ready; }

    ICrashReporter& Crashlytics() override { return _crashReporter; }
    IAnalytics& Analytics() override { return _analytics; }
    IRemoteConfig& RemoteConfig() override;

    LocalCrashReporter& LocalCrashlytics() { return _crashReporter; }
    LocalAnalytics& LocalAnalyticsService() { return _analytics; }

private:
    LocalAppServicesOptions _options;
    LocalCrashReporter _crashReporter;
    LocalAnalytics _analytics;
    LocalRemoteConfig _remoteConfig;
    bool _ready = false;
    // Cancelled on destruction, so a pending readiness never resumes into a destroyed object.
    CancellationTokenSource _lifetime;
};

} // namespace Platform::Sdk
