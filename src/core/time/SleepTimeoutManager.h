#pragma once

#include "platform/di/IInitializable.h"

#include <unordered_set>

namespace Platform {
class DeviceInfo;
}

namespace Orvane {

// Keeps the screen awake while at least one blocker (compared by identity) asks for it.
class SleepTimeoutManager : public Platform::IInitializable {
public:
    explicit SleepTimeoutManager(Platform::DeviceInfo& deviceInfo);

    void Initialize() override;
    void DisableSleepTimeout(const void* blocker);
    void RestoreSleepTimeout(const void* blocker);

private:
    void Sync();

    Platform::DeviceInfo& _deviceInfo;
    std::unordered_set<const void*> _blockingObjects;
    int _defaultSleepTimeout = 0;
};

} // namespace Orvane
