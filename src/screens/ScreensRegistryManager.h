#pragma once

#include "src/screens/ScreensRegistry.h"
#include "src/screens/ScreensRegistryManagerBase.h"

namespace Orvane {

// The regular phase's registry manager.
using ScreensRegistryManager = ScreensRegistryManagerOf<ScreensRegistry>;
// The early phase's registry manager.
using EarlyScreensRegistryManager = ScreensRegistryManagerOf<EarlyScreensRegistry>;

} // namespace Orvane
