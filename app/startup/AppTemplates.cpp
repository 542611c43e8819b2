#include "app/startup/AppPhases.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/community/WebViewFakeScreen.h"
#include "src/community/WebViewTemplate.h"
#include "src/reader/screen/ReadPageScreenTemplate.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/language/LanguageSelectorScreen.h"
#include "src/screens/launch/MainScreenPlaceholder.h"
#include "src/screens/network/FailedRequestPopup.h"

namespace Orvane::Startup {

void RegisterAppTemplates()
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    UniversalPopup::RegisterTemplate(templates);
    FailedRequestPopup::RegisterTemplate(templates);
    MainScreenPlaceholder::RegisterTemplate(templates);
    LanguageSelectorScreen::RegisterTemplate(templates);
    Reader::ReadPageScreenTemplate::Register(templates);
    WebViewTemplate::Register(templates);
    WebViewFakeScreen::RegisterTemplate(templates);
}

} // namespace Orvane::Startup
