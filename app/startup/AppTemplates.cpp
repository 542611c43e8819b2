#include "app/startup/AppPhases.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/commerce/CountersTemplates.h"
#include "src/reader/screen/ReadPageScreenTemplate.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/language/LanguageSelectorScreen.h"
#include "src/screens/launch/MainScreenPlaceholder.h"
#include "src/screens/network/FailedRequestPopup.h"
#include "src/series/likes/LikesFavoritesTemplates.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/page/ComicPageTemplates.h"

namespace Orvane::Startup {

void RegisterAppTemplates()
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    UniversalPopup::RegisterTemplate(templates);
    FailedRequestPopup::RegisterTemplate(templates);
    MainScreenPlaceholder::RegisterTemplate(templates);
    LanguageSelectorScreen::RegisterTemplate(templates);
    Reader::ReadPageScreenTemplate::Register(templates);
    Commerce::CountersTemplates::Register(templates);
    Series::LikesFavoritesTemplates::Register(templates);
    Series::CardTemplates::Register(templates);
    Series::ComicPageTemplates::Register(templates);
}

} // namespace Orvane::Startup
