#pragma once

#include "app/AppOptions.h"
#include "platform/device/DeviceInfo.h"
#include "platform/di/Container.h"

namespace Orvane {

// Binds what the phone would give the app (folders, preference and key stores, device
// information, HTTP, web views) into the project container, so every later phase resolves them.
// `device` gives the device's identity; the options decide whether links really open.
void InstallPlatformServices(Platform::Container& container, const AppOptions& options,
                             Platform::DeviceInfoOptions device = {});

} // namespace Orvane
