#pragma once

#include "src/screens/ScreenFactory.h"
#include "src/screens/ScreenManagerBase.h"
#include "src/screens/ScreensRegistryManager.h"

namespace Orvane {

// The stack of the start-up popups, above the loading screen.
class EarlyScreenManager : public ScreenManagerBase<ScreenFactoryEarlyInitialization, EarlyScreensRegistryManager> {
public:
    using ScreenManagerBase::ScreenManagerBase;
    Platform::Node& Layer() override { return _uiLayers.LoadscreenPopups(); }
};

} // namespace Orvane
