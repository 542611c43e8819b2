#pragma once

#include "app/AppOptions.h"
#include "platform/device/DeviceInfo.h"
#include "platform/di/Container.h"
#include "src/core/startup/ManagersContainerCreator.h"

#include <optional>

namespace Orvane::Startup {

// What a run of the app is given from outside: the command line and, for tests, the device's
// identity and the driver's time limit.
struct AppEnvironment {
    AppOptions options;
    Platform::DeviceInfoOptions device;
    ManagersContainerCreator::Settings driver;
};

// The three phases, each the classes of its container in binding order.
// Project: once per process. Early: the scene's container, built again on every reload.
// Regular: the managers container, built by the start-up driver under the early one.
void InstallProjectPhase(Platform::Container& project, const AppEnvironment& environment);
void InstallEarlyPhase(Platform::Container& early, const AppEnvironment& environment);
void InstallRegularPhase(Platform::Container& managers);

// The templates of the screens and popups the app builds; once per process.
void RegisterAppTemplates();

// The managers container of this early container is built and its screen stack shows the
// main screen.
bool IsFirstScreenShown(Platform::Container* early);

} // namespace Orvane::Startup
