/*
 * Puts the templates of the app's screens and popups into the shared template registry by calling
 * the registration function of each class or group in turn. The classes bring their own templates;
 * this code decides which of them take part and hands each the registry. The template tests build
 * whatever paths the registry lists, so an entry added here comes under their icon, button and
 * label checks by itself.
 */
#include "app/startup/AppPhases.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/discovery/home/HomeTemplates.h"
#include "src/discovery/onboarding/OnboardingTemplates.h"
#include "src/commerce/CountersTemplates.h"
#include "src/commerce/UnlockAllEpisodesPopup.h"
#include "src/commerce/UnlockStripPopup.h"
#include "src/commerce/premium/PremiumTemplates.h"
#include "src/commerce/runout/RunOutScreen.h"
#include "src/commerce/freecoins/FreeCoinsView.h"
#include "src/commerce/shop/ShopScreen.h"
#include "src/engagement/NoAdsPopup.h"
#include "src/engagement/rateus/RateUsFeedbackPopup.h"
#include "src/engagement/rateus/RateUsPopup.h"
#include "src/engagement/support/SupportEmailButton.h"
#include "src/community/BotTemplates.h"
#include "src/discovery/MainScreenTemplates.h"
#include "src/community/WebViewFakeScreen.h"
#include "src/community/WebViewTemplate.h"
#include "src/community/login/LoginTemplates.h"
#include "src/community/profile/ProfileTemplates.h"
#include "src/engagement/newsletter/NewsletterScreen.h"
#include "src/engagement/ShareButton.h"
#include "src/reader/screen/ReadPageScreenTemplate.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/language/LanguageSelectorScreen.h"
#include "src/screens/network/FailedRequestPopup.h"
#include "src/media/preview/VideoPreviewTemplates.h"
#include "src/media/audio/AudioPlaybackSpeedTemplates.h"
#include "src/media/audio/AudioPlayerScreenTemplate.h"
#include "src/media/video/screen/VideoScreenTemplate.h"
#include "src/series/likes/LikesFavoritesTemplates.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ToonCardTemplates.h"
#include "src/series/episodes/ComicEpisodesTemplates.h"
#include "src/series/formats/TryOtherFormatsTemplates.h"
#include "src/series/page/ComicPageTemplates.h"

namespace Orvane::Startup {

// main calls this before the app context starts. The template tests call it in the set-up of each
// test, so in one test process it can run again on the same registry, and the registrations have
// to bear being repeated.
void RegisterAppTemplates()
{
    // The registry belongs to the process and not to a container, so rebuilding the scene
    // container on a reload needs no new registration.
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // The elements that fill this popup come from UniversalPopupElementsAsset, whose builders the
    // template tests run separately from the registry's paths.
    UniversalPopup::RegisterTemplate(templates);
    FailedRequestPopup::RegisterTemplate(templates);
    Discovery::MainScreenTemplates::Register(templates);
    Discovery::HomeTemplates::Register(templates);
    Onboarding::OnboardingTemplates::Register(templates);
    LanguageSelectorScreen::RegisterTemplate(templates);
    Reader::ReadPageScreenTemplate::Register(templates);
    Commerce::CountersTemplates::Register(templates);
    Series::LikesFavoritesTemplates::Register(templates);
    VideoPreviewTemplates::Register(templates);
    Commerce::UnlockStripPopup::RegisterTemplate(templates);
    Commerce::UnlockAllEpisodesPopup::RegisterTemplate(templates);
    Commerce::PremiumTemplates::Register(templates);
    Commerce::RunOutScreen::RegisterTemplates(templates);
    Commerce::ShopScreen::RegisterTemplates(templates);
    Commerce::FreeCoinsView::RegisterTemplates(templates);
    Engagement::NoAdsPopup::RegisterTemplate(templates);
    Engagement::RateUsPopup::RegisterTemplate(templates);
    Engagement::RateUsFeedbackPopup::RegisterTemplate(templates);
    // Declared under src/engagement in spite of its Analytics namespace, as is ShareButton below.
    Analytics::SupportEmailButton::RegisterTemplate(templates);
    WebViewTemplate::Register(templates);
    WebViewFakeScreen::RegisterTemplate(templates);
    Series::CardTemplates::Register(templates);
    Series::ToonCardTemplates::Register(templates);
    Series::TryOtherFormatsTemplates::Register(templates);
    Analytics::ShareButton::RegisterTemplate(templates);
    Series::ComicPageTemplates::Register(templates);
    Series::ComicEpisodesTemplates::Register(templates);
    Ugmc::BotTemplates::Register(templates);
    Login::LoginTemplates::Register(templates);
    ProfileTemplates::Register(templates);
    Engagement::NewsletterScreen::RegisterTemplate(templates);
    // Taking a registration out can fail the icon test as well: it wants every name in AppIcons
    // drawn by some template, apart from six that it lists as chosen at run time. An icon used by
    // the removed template alone would then be drawn by none.
    Media::AudioPlaybackSpeedTemplates::Register(templates);
    Media::AudioPlayerScreenTemplate::Register(templates);
    Media::VideoScreenTemplate::Register(templates);
}

} // namespace Orvane::Startup
