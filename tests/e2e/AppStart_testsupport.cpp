/*
 * Starts the app through its own project and early phases and gives tests a handle on the running
 * result. The constructor fills an environment, hands the phase installers to an application
 * context and starts it; the accessors then look services up in the containers. Getting through
 * the start means running the loop until the driver finishes, answering the terms popup whenever
 * it appears.
 */
#include "tests/e2e/AppStart_testsupport.h"

#include "platform/sdk/LocalAppServices.h"
#include "platform/sdk/LocalAttribution.h"
#include "src/backend/client/Client.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/UserProfile.h"
#include "src/core/startup/ManagersFacade.h"
#include "src/engagement/GdprController.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/UniversalPopup.h"

namespace Orvane::E2e {

Startup::AppEnvironment AppStart::Environment(const std::filesystem::path& dataDir, const std::string& apiRoot,
                                              const std::string& communityRoot)
{
    Startup::AppEnvironment environment;
    environment.options.dataDir = dataDir.string();
    environment.options.apiRoot = apiRoot;
    environment.options.communityRoot = communityRoot;
    // The development back end serves the validation service on its content root.
    environment.options.pvsRoot = apiRoot;
    environment.options.headless = true;
    environment.device.appVersion = "1.4.2";
    environment.device.locale = "en_US.UTF-8";
    return environment;
}

// The driver settings and the deep link go in before delegating, because the other constructor
// starts the app in its body and a later change would miss the start.
AppStart::AppStart(const std::filesystem::path& dataDir, const std::string& apiRoot,
                   ManagersContainerCreator::Settings driver, std::string deepLink)
    : AppStart([&] {
          Startup::AppEnvironment start = Environment(dataDir, apiRoot);
          start.driver = driver;
          start.options.deepLink = std::move(deepLink);
          return start;
      }())
{
}

// The environment is kept as a member because the installers capture this and read it when their
// phase is installed.
AppStart::AppStart(Startup::AppEnvironment start) : environment(std::move(start))
{
    Startup::RegisterAppTemplates();
    context = std::make_unique<Platform::AppContext>(
        loop, [this](Platform::Container& project) { Startup::InstallProjectPhase(project, environment); },
        [this](Platform::Container& early) { Startup::InstallEarlyPhase(early, environment); });
    context->Start();
}

AppStart::~AppStart()
{
    // Ends the app here, in the body, while the loop and the environment its services use are
    // still alive.
    context.reset();
}

// Null as long as the driver has no managers facade.
Platform::Container* AppStart::Managers()
{
    ManagersFacade* managers = Driver().Managers();
    return managers ? &managers->Container() : nullptr;
}

Network::Client& AppStart::Client()
{
    return Get<Network::Client>();
}

Login::AuthService& AppStart::Auth()
{
    return Get<Login::AuthService>();
}

Login::UserProfile& AppStart::Profile()
{
    return Get<Login::UserProfile>();
}

UniversalPopup* AppStart::StartPopup()
{
    // The cast gives null both when no screen is open and when the top one is of another type.
    return dynamic_cast<UniversalPopup*>(Get<EarlyScreenManager>().GetTopScreen());
}

UniversalPopup* AppStart::TermsPopup()
{
    UniversalPopup* popup = StartPopup();
    return popup && popup->HeaderKey() == Analytics::GdprController::TitleKey ? popup : nullptr;
}

bool AppStart::AcceptTerms()
{
    UniversalPopup* popup = TermsPopup();
    if (!popup)
        return false;
    const auto& buttons = popup->Buttons();
    // The button is found by its text key, so its position does not matter. Returning right after
    // the press keeps the loop from reading the buttons once the handler has run.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].localizationKey == "yes_btn") {
            popup->PressButton(i);
            return true;
        }
    return false;
}

// Each pass waits for the finish or the popup, whichever comes first. With one popup, pass 0
// accepts it and pass 1 finds the start finished and returns true. The limit applies to each wait,
// so ms = 1000 can take up to 4000 ms: three passes and the last wait.
bool AppStart::FinishStart(double ms)
{
    for (int asked = 0; asked < 3; ++asked) {
        if (!WaitUntil([this] { return Driver().IsStartFinished() || TermsPopup(); }, ms))
            return false;
        // Checked before success is reported, so a popup still open after the driver has finished
        // gets its answer too.
        if (!TermsPopup())
            return true;
        if (!AcceptTerms())
            return false;
    }
    // Reached only after a third acceptance; another popup would not be answered.
    return WaitForStart(ms);
}

std::filesystem::path AppStart::FlushedAnalyticsFile()
{
    auto& analytics = Project().Resolve<Platform::Sdk::LocalAppServices>().LocalAnalyticsService();
    analytics.Flush();
    return analytics.FilePath();
}

std::filesystem::path AppStart::FlushedAttributionFile()
{
    auto& attribution = Project().Resolve<Platform::Sdk::LocalAttribution>();
    attribution.Flush();
    return attribution.FilePath();
}

bool AppStart::WaitForStart(double ms)
{
    // The scene is tested first, so the driver is asked only once a scene exists.
    return WaitUntil([this] { return context->Scene() && Driver().IsStartFinished(); }, ms);
}

} // namespace Orvane::E2e
