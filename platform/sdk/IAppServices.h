#pragma once

#include "platform/runtime/Task.h"
#include "platform/sdk/IAnalytics.h"
#include "platform/sdk/ICrashReporter.h"
#include "platform/sdk/IRemoteConfig.h"

namespace Platform::Sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};

const char* DependencyStatusName(DependencyStatus status);

// The app-services SDK: becomes usable asynchronously, as on a phone, then hands out its parts.
class IAppServices {
public:
    virtual ~IAppServices() = default;

    // Completes on the main thread, never synchronously.
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual bool IsReady() const = 0;

    virtual ICrashReporter& Crashlytics() = 0;
    virtual IAnalytics& Analytics() = 0;
    // Throws std::logic_error until the dependency check found the SDK available.
    virtual IRemoteConfig& RemoteConfig() = 0;
};

} // namespace Platform::Sdk
