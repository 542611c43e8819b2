#include "tests/e2e/AppStart_testsupport.h"

#include "src/core/startup/ManagersFacade.h"

namespace Orvane::E2e {

AppStart::AppStart(const std::filesystem::path& dataDir, const std::string& apiRoot,
                   ManagersContainerCreator::Settings driver, std::string deepLink)
{
    environment.options.deepLink = std::move(deepLink);
    environment.options.dataDir = dataDir.string();
    environment.options.apiRoot = apiRoot;
    environment.options.headless = true;
    environment.device.appVersion = "1.4.2";
    environment.device.locale = "en_US.UTF-8";
    environment.driver = driver;
    Startup::RegisterAppTemplates();
    context = std::make_unique<Platform::AppContext>(
        loop, [this](Platform::Container& project) { Startup::InstallProjectPhase(project, environment); },
        [this](Platform::Container& early) { Startup::InstallEarlyPhase(early, environment); });
    context->Start();
}

AppStart::~AppStart()
{
    context.reset();
}

Platform::Container* AppStart::Managers()
{
    ManagersFacade* managers = Driver().Managers();
    return managers ? &managers->Container() : nullptr;
}

bool AppStart::WaitForStart(double ms)
{
    return WaitUntil([this] { return context->Scene() && Driver().IsStartFinished(); }, ms);
}

} // namespace Orvane::E2e
