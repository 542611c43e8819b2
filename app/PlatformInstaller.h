#pragma once

#include "app/AppOptions.h"
#include "platform/di/Container.h"

namespace Orvane {

// Binds what the phone would give the app (folders, preference and key stores, device
// information, HTTP) into the project container, so every later phase resolves them.
void InstallPlatformServices(Platform::Container& container, const AppOptions& options);

} // namespace Orvane
