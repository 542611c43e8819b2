/*
 * Fixes the ids as compile-time constants, so two places that name the same screen through this
 * class cannot differ in spelling. The texts take two shapes: plain words joined by underscores,
 * such as "toon_page", and paths such as "main_screen/shop/coins", where the slash is part of the
 * id. Related ids are not always neighbours: the main-screen, account, consent and all-episodes
 * groups each continue further down. The All array lists the constants again in declaration order,
 * for walking the set or testing membership. Everything is constant, so there is no shared state
 * and no order of calls.
 */
#pragma once

#include <array>
#include <string_view>

namespace Orvane::Analytics {

// The "screen_id" of every screen and popup that reports its opening.
class AnalyticScreenIds final {
public:
    // The class only groups names; use them as AnalyticScreenIds::ToonPage, without an object.
    AnalyticScreenIds() = delete;

    // The identifier exists only in the source, while the text is the value that gets reported.
    // Renaming an identifier changes nothing outside the code; changing a text makes the same
    // screen appear under a new id, separate from what was reported before.
    static constexpr std::string_view AppLoading = "app_loading";
    static constexpr std::string_view ToonPage = "toon_page";
    static constexpr std::string_view ToonAllEpisodesPage = "toon_all_episodes_page";
    // The overlay id is the page id plus "_overlay", and the same holds for the novel, shows and
    // audio pairs below. The page id is therefore a prefix of the overlay id, and a starts-with
    // test for the page would also match the overlay.
    static constexpr std::string_view ToonAllEpisodesPageOverlay = "toon_all_episodes_page_overlay";
    static constexpr std::string_view NovelAllEpisodesPage = "novel_all_episodes_page";
    static constexpr std::string_view NovelAllEpisodesPageOverlay = "novel_all_episodes_page_overlay";
    static constexpr std::string_view ShowsAllEpisodesPage = "shows_all_episodes_page";
    static constexpr std::string_view ShowsAllEpisodesPageOverlay = "shows_all_episodes_page_overlay";
    static constexpr std::string_view AudioAllEpisodesPage = "audio_all_episodes_page";
    static constexpr std::string_view AudioAllEpisodesPageOverlay = "audio_all_episodes_page_overlay";
    // The ids for consuming an episode follow no common pattern: "toon_read_page" and
    // "audio_listen_page" end in "_page", while "novel_read" and "shows_watch" do not. Building
    // such an id from the content kind would give wrong texts, so pick the constant.
    static constexpr std::string_view ToonReadPage = "toon_read_page";
    static constexpr std::string_view ToonPreviewEpisodePage = "toon_preview_episode_page";
    // This is a complete id and also the parent path of the five "main_screen/home/" ids further
    // down. Compare the whole text to tell the parent from its children.
    static constexpr std::string_view MainScreenHome = "main_screen/home";
    static constexpr std::string_view MainScreenProfile = "main_screen/profile";
    // The shop has a third path, "main_screen/shop/subscriptions", near the end of the list. No
    // constant exists for the bare "main_screen/shop"; the separate "shop_screen" id is not part
    // of this path.
    static constexpr std::string_view MainScreenShopCoins = "main_screen/shop/coins";
    static constexpr std::string_view MainScreenShopEvents = "main_screen/shop/events";
    // The four library ids differ only in their last segment. Unlike home and toons, the parent
    // path "main_screen/my_library" has no constant of its own.
    static constexpr std::string_view MainScreenMyLibraryRecentlyViewed = "main_screen/my_library/recently_viewed";
    static constexpr std::string_view MainScreenMyLibraryFavorites = "main_screen/my_library/favorites";
    static constexpr std::string_view MainScreenMyLibraryLimited = "main_screen/my_library/limited";
    static constexpr std::string_view MainScreenMyLibraryPremium = "main_screen/my_library/premium";
    static constexpr std::string_view MainScreenToonsFullScreenView = "main_screen/toons/full_screen_view";
    static constexpr std::string_view MainScreenToonsGridView = "main_screen/toons/grid_view";
    static constexpr std::string_view MainScreenToonsSearch = "main_screen/toons/search";
    // The parent of the three toons paths above, declared after them. Code that tests prefixes in
    // list order would reach "main_screen/toons/grid_view" first, but the parent would still match
    // all three children, so equality is the test to use.
    static constexpr std::string_view MainScreenToons = "main_screen/toons";
    // Not the same id as "main_screen/toons/search", which merely ends with this word.
    static constexpr std::string_view Search = "search";
    // These paths start at "notifications", not at "main_screen", so a filter on the
    // "main_screen/" prefix leaves them out.
    static constexpr std::string_view NotificationsEvents = "notifications/events";
    static constexpr std::string_view NotificationsToons = "notifications/toons";
    static constexpr std::string_view NotificationsComments = "notifications/comments";
    static constexpr std::string_view ErrorPopup = "error_popup";
    static constexpr std::string_view ServiceUnavailablePopup = "service_unavailable_popup";
    static constexpr std::string_view OnboardingGenreSelection = "onboarding_genre_selection";
    static constexpr std::string_view OnboardingToonSelection = "onboarding_toon_selection";
    // A separate id beside "onboarding_toon_selection", which remains in the set. Keeping both
    // lets reports tell the two selections apart.
    static constexpr std::string_view OnboardingToonSelectionV2 = "onboarding_toon_selection_v2";
    static constexpr std::string_view OnboardingShowsSelection = "onboarding_shows_selection";
    static constexpr std::string_view OnboardingToonPage = "onboarding_toon_page";
    static constexpr std::string_view OnboardingSkipPopup = "onboarding_skip_popup";
    static constexpr std::string_view AppLanguageSelect = "app_language_select";
    static constexpr std::string_view AppLanguageChangePopup = "app_language_change_popup";
    static constexpr std::string_view NoAdsPopup = "no_ads_popup";
    static constexpr std::string_view RunoutPopup = "runout_popup";
    static constexpr std::string_view TagFiltersPopup = "tag_filters_popup";
    // The account ids go on at the end of the list with "account_restored_popup" and
    // "account_delete_warning_subscription_active_popup". This id is not a prefix of the confirm
    // and success ones, since "popup" comes last in each.
    static constexpr std::string_view AccountDeletePopup = "account_delete_popup";
    static constexpr std::string_view AccountDeleteConfirmPopup = "account_delete_confirm_popup";
    static constexpr std::string_view AccountDeleteSuccessPopup = "account_delete_success_popup";
    static constexpr std::string_view AccountWasDeletedWarningPopup = "account_was_deleted_warning_popup";
    static constexpr std::string_view GdprPopup = "gdpr_popup";
    static constexpr std::string_view PurchaseOkPopup = "purchase_ok_popup";
    static constexpr std::string_view ShopScreen = "shop_screen";
    // The endings "_consent_notice" and "_consent_preferences" return under the "google_cmp"
    // prefix further down. The prefix is what separates the two pairs, so a match on the ending
    // alone would mix them.
    static constexpr std::string_view DidomiConsentNotice = "didomi_consent_notice";
    static constexpr std::string_view DidomiConsentPreferences = "didomi_consent_preferences";
    static constexpr std::string_view UnlockPopup = "unlock_popup";
    static constexpr std::string_view UnlockAllPopup = "unlock_all_popup";
    static constexpr std::string_view SignInPopup = "sign_in_popup";
    static constexpr std::string_view DailyPassInfoPopup = "daily_pass_info_popup";
    static constexpr std::string_view AdPassInfoPopup = "ad_pass_info_popup";
    // Distinct from "payment_validation_failed" below, which has no "_popup" ending. Counting
    // failures by one of these ids leaves out the other.
    static constexpr std::string_view PurchaseFailedPopup = "purchase_failed_popup";
    static constexpr std::string_view AdRewardErrorPopup = "ad_reward_error_popup";
    // The "all" segment makes this a different id from the bare "main_screen/home". With the four
    // content kinds after it, home has five child paths.
    static constexpr std::string_view MainScreenHomeAll = "main_screen/home/all";
    static constexpr std::string_view MainScreenHomeToons = "main_screen/home/toons";
    static constexpr std::string_view MainScreenHomeShows = "main_screen/home/shows";
    static constexpr std::string_view MainScreenHomeNovels = "main_screen/home/novels";
    static constexpr std::string_view MainScreenHomeAudio = "main_screen/home/audio";
    static constexpr std::string_view Newsletter = "newsletter";
    static constexpr std::string_view SpotlightSeeAll = "spotlight_see_all";
    static constexpr std::string_view NovelPage = "novel_page";
    // The plural "shows" is used here and in the all-episodes page ids, while toon, novel and
    // audio have no plural form in theirs.
    static constexpr std::string_view ShowsPage = "shows_page";
    static constexpr std::string_view NovelRead = "novel_read";
    static constexpr std::string_view ShowsWatch = "shows_watch";
    // The drawer is a third form beside the all-episodes page and its overlay. Toon, novel and
    // show have one; audio has only the page and the overlay.
    static constexpr std::string_view ToonAllEpisodesBottomDrawer = "toon_all_episodes_bottom_drawer";
    static constexpr std::string_view NovelAllEpisodesBottomDrawer = "novel_all_episodes_bottom_drawer";
    // "autounlock" is one word in the text, with no underscore inside it.
    static constexpr std::string_view AutounlockInfoPopup = "autounlock_info_popup";
    // Singular "show" here, against "shows_all_episodes_page" for the page. Replacing the ending
    // of the page id would not produce this text.
    static constexpr std::string_view ShowAllEpisodesBottomDrawer = "show_all_episodes_bottom_drawer";
    static constexpr std::string_view PaymentValidationFailed = "payment_validation_failed";
    static constexpr std::string_view GoogleCmpConsentNotice = "google_cmp_consent_notice";
    static constexpr std::string_view GoogleCmpConsentPreferences = "google_cmp_consent_preferences";
    static constexpr std::string_view AudioPage = "audio_page";
    static constexpr std::string_view AudioListenPage = "audio_listen_page";
    // A different id from "main_screen/profile"; the two count as separate screens in anything
    // grouped by id.
    static constexpr std::string_view ProfileScreen = "profile_screen";
    static constexpr std::string_view LoginMethodsPopup = "login_methods_popup";
    static constexpr std::string_view AllBotsPage = "all_bots_page";
    static constexpr std::string_view NativeSettingsPopup = "native_settings_popup";
    // Ends with the whole text of "error_popup", so an ends-with or contains test for that id
    // would match this one too.
    static constexpr std::string_view NativeErrorPopup = "native_error_popup";
    static constexpr std::string_view MainScreenShopSubscriptions = "main_screen/shop/subscriptions";
    static constexpr std::string_view AccountRestoredPopup = "account_restored_popup";
    static constexpr std::string_view AccountDeleteWarningSubscriptionActivePopup =
        "account_delete_warning_subscription_active_popup";

    // The size has to be kept in step with the list by hand: 85 entries, from index 0 (AppLoading)
    // to index 84 (AccountDeleteWarningSubscriptionActivePopup). An extra entry without a larger
    // size does not compile. A larger size without an extra entry does, and the last element is
    // then an empty id. A constant added above but left out here is usable yet absent from any
    // walk over the array, with no message from the compiler. Two entries with equal text would
    // pass as well. Adding new ids at the end keeps the existing indices unchanged.
    static constexpr std::array<std::string_view, 85> All{AppLoading,
                                                          ToonPage,
                                                          ToonAllEpisodesPage,
                                                          ToonAllEpisodesPageOverlay,
                                                          NovelAllEpisodesPage,
                                                          NovelAllEpisodesPageOverlay,
                                                          ShowsAllEpisodesPage,
                                                          ShowsAllEpisodesPageOverlay,
                                                          AudioAllEpisodesPage,
                                                          AudioAllEpisodesPageOverlay,
                                                          ToonReadPage,
                                                          ToonPreviewEpisodePage,
                                                          MainScreenHome,
                                                          MainScreenProfile,
                                                          MainScreenShopCoins,
                                                          MainScreenShopEvents,
                                                          MainScreenMyLibraryRecentlyViewed,
                                                          MainScreenMyLibraryFavorites,
                                                          MainScreenMyLibraryLimited,
                                                          MainScreenMyLibraryPremium,
                                                          MainScreenToonsFullScreenView,
                                                          MainScreenToonsGridView,
                                                          MainScreenToonsSearch,
                                                          MainScreenToons,
                                                          Search,
                                                          NotificationsEvents,
                                                          NotificationsToons,
                                                          NotificationsComments,
                                                          ErrorPopup,
                                                          ServiceUnavailablePopup,
                                                          OnboardingGenreSelection,
                                                          OnboardingToonSelection,
                                                          OnboardingToonSelectionV2,
                                                          OnboardingShowsSelection,
                                                          OnboardingToonPage,
                                                          OnboardingSkipPopup,
                                                          AppLanguageSelect,
                                                          AppLanguageChangePopup,
                                                          NoAdsPopup,
                                                          RunoutPopup,
                                                          TagFiltersPopup,
                                                          AccountDeletePopup,
                                                          AccountDeleteConfirmPopup,
                                                          AccountDeleteSuccessPopup,
                                                          AccountWasDeletedWarningPopup,
                                                          GdprPopup,
                                                          PurchaseOkPopup,
                                                          ShopScreen,
                                                          DidomiConsentNotice,
                                                          DidomiConsentPreferences,
                                                          UnlockPopup,
                                                          UnlockAllPopup,
                                                          SignInPopup,
                                                          DailyPassInfoPopup,
                                                          AdPassInfoPopup,
                                                          PurchaseFailedPopup,
                                                          AdRewardErrorPopup,
                                                          MainScreenHomeAll,
                                                          MainScreenHomeToons,
                                                          MainScreenHomeShows,
                                                          MainScreenHomeNovels,
                                                          MainScreenHomeAudio,
                                                          Newsletter,
                                                          SpotlightSeeAll,
                                                          NovelPage,
                                                          ShowsPage,
                                                          NovelRead,
                                                          ShowsWatch,
                                                          ToonAllEpisodesBottomDrawer,
                                                          NovelAllEpisodesBottomDrawer,
                                                          AutounlockInfoPopup,
                                                          ShowAllEpisodesBottomDrawer,
                                                          PaymentValidationFailed,
                                                          GoogleCmpConsentNotice,
                                                          GoogleCmpConsentPreferences,
                                                          AudioPage,
                                                          AudioListenPage,
                                                          ProfileScreen,
                                                          LoginMethodsPopup,
                                                          AllBotsPage,
                                                          NativeSettingsPopup,
                                                          NativeErrorPopup,
                                                          MainScreenShopSubscriptions,
                                                          AccountRestoredPopup,
                                                          AccountDeleteWarningSubscriptionActivePopup};
};

} // namespace Orvane::Analytics
