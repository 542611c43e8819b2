#pragma once

#include "app/startup/AppPhases.h"
#include "platform/di/AppContext.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "src/core/startup/ManagersContainerCreator.h"

#include <filesystem>
#include <functional>
#include <string>

namespace Orvane::E2e {

// The app as main() builds it, through its phase tables, on the manual clock: only the
// clock, the data folder, the server address and the device's identity are the test's.
// Every wait for real I/O goes through WaitUntil, with a generous real-time limit.
class AppStart {
public:
    // `deepLink`: a link of the app's scheme on the command line (--deep-link).
    AppStart(const std::filesystem::path& dataDir, const std::string& apiRoot,
             ManagersContainerCreator::Settings driver = {}, std::string deepLink = {});
    ~AppStart();
    AppStart(const AppStart&) = delete;
    AppStart& operator=(const AppStart&) = delete;

    Platform::Container& Project() { return context->Project(); }
    // The container of the current scene load.
    Platform::Container& Early() { return *context->Scene(); }
    template <class T>
    T& Get()
    {
        return Early().Resolve<T>();
    }
    ManagersContainerCreator& Driver() { return Get<ManagersContainerCreator>(); }
    // The managers container once the driver has built it, else null.
    Platform::Container* Managers();
    int SceneLoads() const { return context->SceneLoadCount(); }

    bool WaitUntil(const std::function<bool()>& pred, double ms = 30000) { return loop.RunUntil(pred, ms); }
    // Every start task has completed.
    bool WaitForStart(double ms = 30000);

    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    Startup::AppEnvironment environment;
    std::unique_ptr<Platform::AppContext> context;
};

} // namespace Orvane::E2e
