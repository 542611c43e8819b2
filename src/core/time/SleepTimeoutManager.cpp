/*
 * Holds a set of blocker addresses and rewrites the device's sleep timeout after each change to
 * it: never sleep while the set has entries, the remembered default once it is empty.
 */
#include "src/core/time/SleepTimeoutManager.h"

#include "platform/device/DeviceInfo.h"

namespace Orvane {

SleepTimeoutManager::SleepTimeoutManager(Platform::DeviceInfo& deviceInfo)
    : _deviceInfo(deviceInfo), _defaultSleepTimeout(deviceInfo.SleepTimeout())
{
}

void SleepTimeoutManager::Initialize()
{
    // Must run before the first blocker is added; read later, the never-sleep value would be taken
    // for the default.
    _defaultSleepTimeout = _deviceInfo.SleepTimeout();
}

void SleepTimeoutManager::DisableSleepTimeout(const void* blocker)
{
    _blockingObjects.insert(blocker);
    Sync();
}

void SleepTimeoutManager::RestoreSleepTimeout(const void* blocker)
{
    _blockingObjects.erase(blocker);
    Sync();
}

void SleepTimeoutManager::Sync()
{
    _deviceInfo.SetSleepTimeout(_blockingObjects.empty() ? _defaultSleepTimeout
                                                         : Platform::DeviceInfo::SleepTimeoutNeverSleep);
}

} // namespace Orvane
