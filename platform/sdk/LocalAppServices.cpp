/*
 * Bundles the local crash reporter, analytics and remote configuration over one folder, and opens
 * the remote configuration only after a successful dependency check. The check waits on a timer
 * tied to the object's lifetime, then sets the ready flag that RemoteConfig tests.
 */
#include "platform/sdk/LocalAppServices.h"

#include "platform/runtime/Awaiters.h"

#include <algorithm>
#include <stdexcept>

namespace Platform::Sdk {

const char* DependencyStatusName(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

// The parameter is moved from first, so the other members read their paths from _options. That
// relies on _options being declared before them.
LocalAppServices::LocalAppServices(HttpClient& http, LocalAppServicesOptions options)
    : _options(std::move(options)), _crashReporter(_options.folder / "crashlytics.jsonl"),
      _analytics(_options.folder / "analytics.jsonl"),
      _remoteConfig(http, _options.folder / "remote_config.json", _options.remoteConfigUrl)
{
}

LocalAppServices::~LocalAppServices()
{
    _lifetime.Cancel();
}

Task<DependencyStatus> LocalAppServices::CheckAndFixDependenciesAsync()
{
    const CancellationToken lifetime = _lifetime.Token();
    // At least one frame, as the real check never answers synchronously.
    const double delayMs = std::max<double>(1.0, static_cast<double>(_options.readinessDelay.count()));
    // A configured delay of 0 becomes 1 ms, while 50 stays 50. The token ends the wait when the
    // object is destroyed, before the members below are used.
    co_await Delay(delayMs, lifetime, DelayType::Realtime);
    // Set before the result is returned, so a caller that receives Available can use RemoteConfig
    // straight away.
    _ready = _options.dependencyStatus == DependencyStatus::Available;
    co_return _options.dependencyStatus;
}

IRemoteConfig& LocalAppServices::RemoteConfig()
{
    if (!_ready)
        throw std::logic_error("the app-services SDK is not available yet");
    return _remoteConfig;
}

} // namespace Platform::Sdk
