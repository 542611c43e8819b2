#pragma once

#include "src/screens/ScreenFactory.h"
#include "src/screens/ScreenManagerBase.h"
#include "src/screens/ScreensRegistryManager.h"

namespace Orvane {

// The regular stack: every screen and popup of the running app, on the screens layer.
class ScreenManager : public ScreenManagerBase<ScreenFactoryRegularInitialization, ScreensRegistryManager> {
public:
    using ScreenManagerBase::ScreenManagerBase;
    Platform::Node& Layer() override { return _uiLayers.Screens(); }
};

} // namespace Orvane
