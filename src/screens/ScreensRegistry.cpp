/*
 * Fills the tables that map a screen type to its template path. Both constructors go through Add,
 * which joins the folder and the type's name, stores the row in a map and appends the type to a
 * list that keeps the order of entry.
 */
#include "src/screens/ScreensRegistry.h"

namespace Orvane {

void ScreensRegistryTable::Add(std::string_view folder, std::initializer_list<std::string_view> types)
{
    for (std::string_view type : types) {
        std::string path(folder);
        path += type;
        // The id is left empty. A type's name must be unique in the table: for a repeated one
        // emplace would keep the first row, while the list below would still grow.
        _registry.emplace(std::string(type), ScreenInfo{std::move(path), {}});
        _types.emplace_back(type);
    }
}

ScreensRegistry::ScreensRegistry()
{
    constexpr std::string_view screens = "Screens/";
    constexpr std::string_view popups = "Popups/";
    // Screens and popups alternate in separate calls because the order of the calls is the order
    // of Types().
    Add(screens, {"MainScreen", "NotificationsScreen"});
    Add(popups, {"UniversalPopup"});
    // SearchScreen names the catalogue's search view, which is not a screen.
    Add(screens,
        {"SearchScreen", "ComicPageScreen", "ComicPageNovelScreen", "ComicPageShowsScreen", "ComicPageAudioScreen",
         "ComicPreviewScreen", "ReadPageScreen", "LanguageSelectorScreen", "ComicEpisodesScreen",
         "ComicEpisodesShowsScreen", "ComicEpisodesNovelScreen", "ComicEpisodesAudioScreen"});
    Add(popups, {"AccountDeletionPopup", "AccountDeletionConfirmationPopup", "TagFiltersPopup"});
    Add(screens, {"ShopScreen"});
    Add(popups, {"FailedRequestPopup", "UnlockStripPopup", "UnlockAllEpisodesPopup", "NoAdsPopup", "RateUsPopup",
                 "RateUsFeedbackPopup"});
    Add(screens, {"VideoScreen", "SpotlightScreen", "NewsletterScreen", "AllEpisodesBottomDrawerScreen",
                  "AllEpisodesShowsBottomDrawerScreen", "AllEpisodesNovelsBottomDrawerScreen",
                  "AllEpisodesAudioBottomDrawerScreen"});
    Add(popups, {"LoginMethodsPopup"});
    Add(screens, {"OnboardingScreen", "AudioPlayerScreen", "AudioPlaybackSpeedBottomDrawerScreen", "ProfileScreen",
                  "AllBotsScreen", "WebViewFakeScreen", "RunOutScreen", "PremiumSubscriptionScreen", "WalletScreen"});
}

EarlyScreensRegistry::EarlyScreensRegistry()
{
    // Same type and path as in the regular table, so one template serves both.
    Add("Popups/", {"UniversalPopup"});
}

} // namespace Orvane
