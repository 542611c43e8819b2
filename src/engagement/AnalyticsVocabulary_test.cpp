/*
 * Pins the exact text of the analytics vocabulary, so that a changed, moved, added or repeated
 * name in a checked list makes a test fail. Each table test writes out pairs of constant and
 * expected text in order and passes them to ExpectTable, which compares them with the All array of
 * the class. The last test covers constants that are compared one by one, without such an array.
 * The tests share no state and can run in any order. A deliberate change to a list has to be made
 * twice, in the class and in the table here.
 */
#include "src/engagement/AFInAppEvents.h"
#include "src/engagement/AnalyticScreenIds.h"
#include "src/engagement/AnalyticsConstants.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/ParameterNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Orvane::Analytics {
namespace {

// One row of an expected table: what the code calls the name, and the text it must hold. Rows are
// filled by position, so the constant comes first and the literal second.
struct Entry {
    // A view, not a copy. It points at the characters of the constant itself, which outlive the
    // local tables because the constants are not created by the test.
    std::string_view constant;
    // Written out as a literal on purpose: an expected value built from the constant would agree
    // with it whatever it held.
    const char* wire;
};

// Each constant holds its wire name, the class lists them all in this order, and none twice.
template <std::size_t N>
void ExpectTable(const std::array<std::string_view, N>& all, const std::vector<Entry>& expected)
{
    // This has to stop the function and not merely report, because the loop below uses one index
    // for both lists. With 50 expected rows and 49 names in All, the last pass would read all[49],
    // past the end of the array. ASSERT_EQ returns from ExpectTable only, not from the test that
    // called it, and it needs a function that returns void.
    ASSERT_EQ(all.size(), expected.size());
    // The set orders views by their characters and not by address, so two constants with equal
    // text count as one even when they are stored apart. It is new for each call, so names are
    // compared within one table and not across tables.
    std::set<std::string_view> distinct;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Compares characters, since the literal is converted to a view first. This check ties the
        // identifier to its text. Without it, two constants could swap their values, with All
        // listing them in the swapped order too, and the position check alone would still pass.
        EXPECT_EQ(expected[i].constant, expected[i].wire);
        // Ties the text to its place in All. If two neighbours trade places there, exactly these
        // two positions fail, while the check above, the size and the distinct count still pass.
        // The position is printed because the index is otherwise not visible in the failure.
        EXPECT_EQ(all[i], expected[i].wire) << "position " << i;
        // Takes the name from All and not from the expected row, so the count below speaks about
        // the list the class publishes.
        distinct.insert(all[i]);
    }
    // Catches a repeat that the other checks let through: if a name were doubled both in All and
    // in the expected table, sizes and positions would agree. With 49 rows and one doubled name
    // the set would hold 48.
    EXPECT_EQ(distinct.size(), all.size());
}

// The count in the test's name is plain text that nothing compares with the table. Adding an event
// means a new constant, a new place in All, a new row here and a new number in the name.
TEST(AnalyticsVocabulary, FortyNineEventNames)
{
    // The rows follow the order of All, not the alphabet. OpenMarket, for example, stands at
    // position 11 counted from zero, so a failure that reports position 11 points to the twelfth
    // row.
    const std::vector<Entry> events{
        {EventNames::RewardedVideoShowRequested, "rewarded_video_show_requested"},
        {EventNames::AdImpressionMonetization, "ad_impression_monetization"},
        {EventNames::AdImpression5CentMonetization, "ad_impression_5_cent_monetization"},
        {EventNames::PurchaseMonetization, "purchase_monetization"},
        {EventNames::SubscriptionMonetization, "subscription_monetization"},
        {EventNames::TotalMonetization, "total_monetization"},
        {EventNames::TotalMonetization5Cent, "total_monetization_5_cent"},
        {EventNames::GhostUserCreated, "ghost_user_created"},
        {EventNames::UserLogout, "user_logout"},
        {EventNames::AccountDeleteInitiated, "account_delete_initiated"},
        {EventNames::PurchaseInitiated, "purchase_initiated"},
        {EventNames::OpenMarket, "open_market"},
        {EventNames::PurchaseMoneySpent, "purchase_money_spent"},
        {EventNames::PurchaseRecieved, "purchase_recieved"},
        {EventNames::PurchaseFailed, "purchase_failed"},
        {EventNames::PurchaseCancel, "purchase_cancel"},
        {EventNames::ScreenOpen, "screen_open"},
        {EventNames::ProgressUpdateMobile, "progress_update_mobile"},
        {EventNames::AppsflyerAtt, "appsflyer_att"},
        {EventNames::CriticalClientVersionUpdateWarning, "critical_client_version_update_warning"},
        {EventNames::IdfaTrackingResult, "idfa_tracking_result"},
        {EventNames::IdfaTrackingUpdated, "idfa_tracking_updated"},
        {EventNames::DidomiConsentStatusRecieved, "didomi_consent_status_recieved"},
        {EventNames::CmpConsentStatusReceived, "cmp_consent_status_received"},
        {EventNames::OnboardingGenreSelected, "onboarding_genre_selected"},
        {EventNames::OnboardingToonSelected, "onboarding_toon_selected"},
        {EventNames::OnboardingStarted, "onboarding_started"},
        {EventNames::OnboardingFinished, "onboarding_finished"},
        {EventNames::SocialNetworkShare, "social_network_share"},
        {EventNames::WebviewPurchaseReceived, "webview_purchase_received"},
        {EventNames::LoginInitiated, "login_initiated"},
        {EventNames::LoginResult, "login_result"},
        {EventNames::UserChangedCcpaPreferences, "user_changed_ccpa_preferences"},
        {EventNames::RateGameConditionFulfilled, "rate_game_condition_fulfilled"},
        {EventNames::RateGame, "rate_game"},
        {EventNames::AutoUnlockEpisode, "auto_unlock_episode"},
        {EventNames::AutoUnlockSettingsChanged, "auto_unlock_settings_changed"},
        {EventNames::HintShowed, "hint_showed"},
        {EventNames::HintHidden, "hint_hidden"},
        {EventNames::WebviewOpenInitiated, "webview_open_initiated"},
        {EventNames::WebviewOpened, "webview_opened"},
        {EventNames::WebviewClosed, "webview_closed"},
        {EventNames::WebviewActionRecieved, "webview_action_recieved"},
        {EventNames::WebviewUrlChanged, "webview_url_changed"},
        {EventNames::WebviewOpenBot, "webview_open_bot"},
        {EventNames::WebviewOpenBotCreation, "webview_open_bot_creation"},
        {EventNames::WebviewOpenUserProfile, "webview_open_user_profile"},
        {EventNames::DeferredDeepLinkReceived, "deferred_deep_link_received"},
        {EventNames::DeferredDeepLinkProcessed, "deferred_deep_link_processed"}};
    // The size check sees what All lists, not what the class declares. A constant that is added to
    // the class but left out of both All and this table goes unnoticed.
    ExpectTable(EventNames::All, events);
}

// Covers the names that sit directly in ParameterNames. The nested groups have their own All
// arrays and their own tests below, and a name moved from one group to another needs a change in
// both tables.
TEST(AnalyticsVocabulary, FiftyTwoParameterNames)
{
    // A text may appear here and in another vocabulary as well. login_result is both an event name
    // and a parameter name, and it passes because the two lists go through separate calls of
    // ExpectTable.
    const std::vector<Entry> parameters{
        {ParameterNames::AdFormat, "ad_format"},
        {ParameterNames::AdPlatform, "ad_platform"},
        {ParameterNames::AdSource, "ad_source"},
        {ParameterNames::AdUnitName, "ad_unit_name"},
        {ParameterNames::Currency, "currency"},
        {ParameterNames::Value, "value"},
        {ParameterNames::Sku, "sku"},
        {ParameterNames::RevenueInUsd, "revenue_in_usd"},
        {ParameterNames::TransactionId, "transaction_id"},
        {ParameterNames::OriginalTransactionId, "original_transaction_id"},
        {ParameterNames::SubPeriod, "sub_period"},
        {ParameterNames::SubExpirationDate, "sub_expiration_date"},
        {ParameterNames::ScreenId, "screen_id"},
        {ParameterNames::ActionType, "action_type"},
        {ParameterNames::Progress, "progress"},
        {ParameterNames::ReadingTimeSec, "reading_time_sec"},
        {ParameterNames::CompleteDate, "complete_date"},
        {ParameterNames::Price, "price"},
        {ParameterNames::Amount, "amount"},
        {ParameterNames::Source, "source"},
        {ParameterNames::Placement, "placement"},
        {ParameterNames::DidomiHasAcceptedAds, "didomi_has_accepted_ads"},
        {ParameterNames::DidomiHasAcceptedPersonalizedAds, "didomi_has_accepted_personalized_ads"},
        {ParameterNames::HasAcceptedPersonalizedAds, "has_accepted_personalized_ads"},
        {ParameterNames::HasAcceptedAnalytics, "has_accepted_analytics"},
        {ParameterNames::Result, "result"},
        {ParameterNames::AfStatus, "af_status"},
        {ParameterNames::Campaign, "campaign"},
        {ParameterNames::MediaSource, "media_source"},
        {ParameterNames::OrigCost, "orig_cost"},
        {ParameterNames::Action, "action"},
        {ParameterNames::OnboardingResult, "onboarding_result"},
        {ParameterNames::ContentGenre, "content_genre"},
        {ParameterNames::RegisteredSinceDays, "registered_since_days"},
        {ParameterNames::ToonsList, "toons_list"},
        {ParameterNames::LoginResult, "login_result"},
        {ParameterNames::Condition, "condition"},
        {ParameterNames::HintId, "hint_id"},
        {ParameterNames::IabtcfPurposeConsents, "iabtcf_purpose_consents"},
        {ParameterNames::IabtcfPurposeLi, "iabtcf_purpose_li"},
        {ParameterNames::AppliedDocuments, "applied_documents"},
        {ParameterNames::WebviewUrl, "webview_url"},
        {ParameterNames::WebviewOpenSource, "webview_open_source"},
        {ParameterNames::WebviewAction, "webview_action"},
        {ParameterNames::BotSemanticId, "bot_semantic_id"},
        {ParameterNames::BotId, "bot_id"},
        {ParameterNames::BotName, "bot_name"},
        {ParameterNames::StoryGroupId, "story_group_id"},
        {ParameterNames::DeferredDeepLinkSource, "deferred_deep_link_source"},
        {ParameterNames::DeepLinkValue, "deep_link_value"},
        {ParameterNames::AfDp, "af_dp"},
        {ParameterNames::DeepLinkSourceParameterName, "deep_link_source_parameter_name"}};
    // The length of the array is deduced from the argument, so this one helper serves lists of
    // different sizes and a longer list needs no change to it.
    ExpectTable(ParameterNames::All, parameters);
}

// None of these 21 texts appears in the table of 52 above, so a common name copied into that list
// by mistake would fail there on the size check.
TEST(AnalyticsVocabulary, TwentyOneCommonParameterNames)
{
    // Some texts contain others, such as session_id inside web_session_id. The checks compare
    // whole strings, so these count as different names.
    const std::vector<Entry> common{
        {ParameterNames::CommonParameterNames::RegisteredAt, "registered_at"},
        {ParameterNames::CommonParameterNames::SocialAccountLinkedAt, "social_account_linked_at"},
        {ParameterNames::CommonParameterNames::UserId, "user_id"},
        {ParameterNames::CommonParameterNames::GhostId, "ghost_id"},
        {ParameterNames::CommonParameterNames::ProviderId, "provider_id"},
        {ParameterNames::CommonParameterNames::AppLanguage, "app_language"},
        {ParameterNames::CommonParameterNames::SystemLanguage, "system_language"},
        {ParameterNames::CommonParameterNames::Country, "country"},
        {ParameterNames::CommonParameterNames::Platform, "platform"},
        {ParameterNames::CommonParameterNames::IsTestUser, "is_test_user"},
        {ParameterNames::CommonParameterNames::LinkedAccount, "linked_account"},
        {ParameterNames::CommonParameterNames::CoinBalance, "coin_balance"},
        {ParameterNames::CommonParameterNames::TotalCoinsSpent, "total_coins_spent"},
        {ParameterNames::CommonParameterNames::AppVersion, "app_version"},
        {ParameterNames::CommonParameterNames::TimeSinceStartup, "time_since_startup"},
        {ParameterNames::CommonParameterNames::Hostname, "hostname"},
        {ParameterNames::CommonParameterNames::AnonymizedIp, "anonymized_ip"},
        {ParameterNames::CommonParameterNames::WebSessionId, "web_session_id"},
        {ParameterNames::CommonParameterNames::SessionId, "session_id"},
        {ParameterNames::CommonParameterNames::Referer, "referer"},
        {ParameterNames::CommonParameterNames::CfRayId, "cf_ray_id"}};
    ExpectTable(ParameterNames::CommonParameterNames::All, common);
}

// Two of the eight texts, content_genre and story_group_id, are also in the table of names held
// directly by ParameterNames. Each has a separate constant in each class, so a change to one does
// not show in the other, and both tables have to be kept in step by hand if the texts are to stay
// equal.
TEST(AnalyticsVocabulary, EightContentParameters)
{
    // The shared names stand at other positions than in the outer table: content_genre is at 3
    // here and at 32 there, story_group_id at 7 here and at 47 there. Order is checked against
    // this group's own All.
    const std::vector<Entry> content{{ParameterNames::ContentParams::ContentType, "content_type"},
                                     {ParameterNames::ContentParams::ContentId, "content_id"},
                                     {ParameterNames::ContentParams::ContentName, "content_name"},
                                     {ParameterNames::ContentParams::ContentGenre, "content_genre"},
                                     {ParameterNames::ContentParams::ContentTag, "content_tag"},
                                     {ParameterNames::ContentParams::SemanticId, "semantic_id"},
                                     {ParameterNames::ContentParams::ReleasedAt, "released_at"},
                                     {ParameterNames::ContentParams::StoryGroupId, "story_group_id"}};
    ExpectTable(ParameterNames::ContentParams::All, content);
}

// The smallest table, but with the same full check: a fifth name in All would stop at the size
// comparison before any text is compared.
TEST(AnalyticsVocabulary, FourEpisodeParameters)
{
    // These four texts are in none of the other parameter tables of this test.
    const std::vector<Entry> episode{{ParameterNames::EpisodeParams::ContentAccessType, "content_access_type"},
                                     {ParameterNames::EpisodeParams::EpisodeId, "episode_id"},
                                     {ParameterNames::EpisodeParams::EpisodeNumber, "episode_number"},
                                     {ParameterNames::EpisodeParams::ContentVersion, "content_version"}};
    ExpectTable(ParameterNames::EpisodeParams::All, episode);
}

// The wire text of a screen cannot be worked out from its identifier alone.
// MainScreenMyLibraryRecentlyViewed becomes main_screen/my_library/recently_viewed, where some
// word breaks are slashes and others are underscores, so each row spells the path out.
TEST(AnalyticsVocabulary, EightyFiveScreenIds)
{
    // Related screens are not always neighbours. The shop's coins and events tabs stand at
    // positions 14 and 15, while its subscriptions tab stands at 82. Moving that last one up to 16
    // in All alone would shift the names between and make the 67 positions from 16 to 82 fail.
    const std::vector<Entry> screens{
        {AnalyticScreenIds::AppLoading, "app_loading"},
        {AnalyticScreenIds::ToonPage, "toon_page"},
        {AnalyticScreenIds::ToonAllEpisodesPage, "toon_all_episodes_page"},
        {AnalyticScreenIds::ToonAllEpisodesPageOverlay, "toon_all_episodes_page_overlay"},
        {AnalyticScreenIds::NovelAllEpisodesPage, "novel_all_episodes_page"},
        {AnalyticScreenIds::NovelAllEpisodesPageOverlay, "novel_all_episodes_page_overlay"},
        {AnalyticScreenIds::ShowsAllEpisodesPage, "shows_all_episodes_page"},
        {AnalyticScreenIds::ShowsAllEpisodesPageOverlay, "shows_all_episodes_page_overlay"},
        {AnalyticScreenIds::AudioAllEpisodesPage, "audio_all_episodes_page"},
        {AnalyticScreenIds::AudioAllEpisodesPageOverlay, "audio_all_episodes_page_overlay"},
        {AnalyticScreenIds::ToonReadPage, "toon_read_page"},
        {AnalyticScreenIds::ToonPreviewEpisodePage, "toon_preview_episode_page"},
        {AnalyticScreenIds::MainScreenHome, "main_screen/home"},
        {AnalyticScreenIds::MainScreenProfile, "main_screen/profile"},
        {AnalyticScreenIds::MainScreenShopCoins, "main_screen/shop/coins"},
        {AnalyticScreenIds::MainScreenShopEvents, "main_screen/shop/events"},
        {AnalyticScreenIds::MainScreenMyLibraryRecentlyViewed, "main_screen/my_library/recently_viewed"},
        {AnalyticScreenIds::MainScreenMyLibraryFavorites, "main_screen/my_library/favorites"},
        {AnalyticScreenIds::MainScreenMyLibraryLimited, "main_screen/my_library/limited"},
        {AnalyticScreenIds::MainScreenMyLibraryPremium, "main_screen/my_library/premium"},
        {AnalyticScreenIds::MainScreenToonsFullScreenView, "main_screen/toons/full_screen_view"},
        {AnalyticScreenIds::MainScreenToonsGridView, "main_screen/toons/grid_view"},
        {AnalyticScreenIds::MainScreenToonsSearch, "main_screen/toons/search"},
        {AnalyticScreenIds::MainScreenToons, "main_screen/toons"},
        {AnalyticScreenIds::Search, "search"},
        {AnalyticScreenIds::NotificationsEvents, "notifications/events"},
        {AnalyticScreenIds::NotificationsToons, "notifications/toons"},
        {AnalyticScreenIds::NotificationsComments, "notifications/comments"},
        {AnalyticScreenIds::ErrorPopup, "error_popup"},
        {AnalyticScreenIds::ServiceUnavailablePopup, "service_unavailable_popup"},
        {AnalyticScreenIds::OnboardingGenreSelection, "onboarding_genre_selection"},
        {AnalyticScreenIds::OnboardingToonSelection, "onboarding_toon_selection"},
        {AnalyticScreenIds::OnboardingToonSelectionV2, "onboarding_toon_selection_v2"},
        {AnalyticScreenIds::OnboardingShowsSelection, "onboarding_shows_selection"},
        {AnalyticScreenIds::OnboardingToonPage, "onboarding_toon_page"},
        {AnalyticScreenIds::OnboardingSkipPopup, "onboarding_skip_popup"},
        {AnalyticScreenIds::AppLanguageSelect, "app_language_select"},
        {AnalyticScreenIds::AppLanguageChangePopup, "app_language_change_popup"},
        {AnalyticScreenIds::NoAdsPopup, "no_ads_popup"},
        {AnalyticScreenIds::RunoutPopup, "runout_popup"},
        {AnalyticScreenIds::TagFiltersPopup, "tag_filters_popup"},
        {AnalyticScreenIds::AccountDeletePopup, "account_delete_popup"},
        {AnalyticScreenIds::AccountDeleteConfirmPopup, "account_delete_confirm_popup"},
        {AnalyticScreenIds::AccountDeleteSuccessPopup, "account_delete_success_popup"},
        {AnalyticScreenIds::AccountWasDeletedWarningPopup, "account_was_deleted_warning_popup"},
        {AnalyticScreenIds::GdprPopup, "gdpr_popup"},
        {AnalyticScreenIds::PurchaseOkPopup, "purchase_ok_popup"},
        {AnalyticScreenIds::ShopScreen, "shop_screen"},
        {AnalyticScreenIds::DidomiConsentNotice, "didomi_consent_notice"},
        {AnalyticScreenIds::DidomiConsentPreferences, "didomi_consent_preferences"},
        {AnalyticScreenIds::UnlockPopup, "unlock_popup"},
        {AnalyticScreenIds::UnlockAllPopup, "unlock_all_popup"},
        {AnalyticScreenIds::SignInPopup, "sign_in_popup"},
        {AnalyticScreenIds::DailyPassInfoPopup, "daily_pass_info_popup"},
        {AnalyticScreenIds::AdPassInfoPopup, "ad_pass_info_popup"},
        {AnalyticScreenIds::PurchaseFailedPopup, "purchase_failed_popup"},
        {AnalyticScreenIds::AdRewardErrorPopup, "ad_reward_error_popup"},
        {AnalyticScreenIds::MainScreenHomeAll, "main_screen/home/all"},
        {AnalyticScreenIds::MainScreenHomeToons, "main_screen/home/toons"},
        {AnalyticScreenIds::MainScreenHomeShows, "main_screen/home/shows"},
        {AnalyticScreenIds::MainScreenHomeNovels, "main_screen/home/novels"},
        {AnalyticScreenIds::MainScreenHomeAudio, "main_screen/home/audio"},
        {AnalyticScreenIds::Newsletter, "newsletter"},
        {AnalyticScreenIds::SpotlightSeeAll, "spotlight_see_all"},
        {AnalyticScreenIds::NovelPage, "novel_page"},
        {AnalyticScreenIds::ShowsPage, "shows_page"},
        {AnalyticScreenIds::NovelRead, "novel_read"},
        {AnalyticScreenIds::ShowsWatch, "shows_watch"},
        {AnalyticScreenIds::ToonAllEpisodesBottomDrawer, "toon_all_episodes_bottom_drawer"},
        {AnalyticScreenIds::NovelAllEpisodesBottomDrawer, "novel_all_episodes_bottom_drawer"},
        {AnalyticScreenIds::AutounlockInfoPopup, "autounlock_info_popup"},
        {AnalyticScreenIds::ShowAllEpisodesBottomDrawer, "show_all_episodes_bottom_drawer"},
        {AnalyticScreenIds::PaymentValidationFailed, "payment_validation_failed"},
        {AnalyticScreenIds::GoogleCmpConsentNotice, "google_cmp_consent_notice"},
        {AnalyticScreenIds::GoogleCmpConsentPreferences, "google_cmp_consent_preferences"},
        {AnalyticScreenIds::AudioPage, "audio_page"},
        {AnalyticScreenIds::AudioListenPage, "audio_listen_page"},
        {AnalyticScreenIds::ProfileScreen, "profile_screen"},
        {AnalyticScreenIds::LoginMethodsPopup, "login_methods_popup"},
        {AnalyticScreenIds::AllBotsPage, "all_bots_page"},
        {AnalyticScreenIds::NativeSettingsPopup, "native_settings_popup"},
        {AnalyticScreenIds::NativeErrorPopup, "native_error_popup"},
        {AnalyticScreenIds::MainScreenShopSubscriptions, "main_screen/shop/subscriptions"},
        {AnalyticScreenIds::AccountRestoredPopup, "account_restored_popup"},
        {AnalyticScreenIds::AccountDeleteWarningSubscriptionActivePopup,
         "account_delete_warning_subscription_active_popup"}};
    // A parent path is a separate name from the paths below it: main_screen/toons and
    // main_screen/toons/search are both in the list and both count towards the 85 distinct ones.
    ExpectTable(AnalyticScreenIds::All, screens);
}

// Each text in this table begins with af_, and the prefix is part of the constant's value. Code
// that uses one of these constants must not add the prefix again.
TEST(AnalyticsVocabulary, SixtyOneAttributionNames)
{
    // The text does not always follow from the identifier: LATITUDE is af_lat, SPENT_CREDIT is
    // af_spent_credits and ADD_TO_WISH_LIST is af_add_to_wishlist. A rename of the identifier must
    // therefore leave the text on the right as it is.
    const std::vector<Entry> attribution{
        {AFInAppEvents::LEVEL_ACHIEVED, "af_level_achieved"},
        {AFInAppEvents::ADD_PAYMENT_INFO, "af_add_payment_info"},
        {AFInAppEvents::ADD_TO_CART, "af_add_to_cart"},
        {AFInAppEvents::ADD_TO_WISH_LIST, "af_add_to_wishlist"},
        {AFInAppEvents::COMPLETE_REGISTRATION, "af_complete_registration"},
        {AFInAppEvents::TUTORIAL_COMPLETION, "af_tutorial_completion"},
        {AFInAppEvents::INITIATED_CHECKOUT, "af_initiated_checkout"},
        {AFInAppEvents::PURCHASE, "af_purchase"},
        {AFInAppEvents::RATE, "af_rate"},
        {AFInAppEvents::SEARCH, "af_search"},
        {AFInAppEvents::SPENT_CREDIT, "af_spent_credits"},
        {AFInAppEvents::ACHIEVEMENT_UNLOCKED, "af_achievement_unlocked"},
        {AFInAppEvents::CONTENT_VIEW, "af_content_view"},
        {AFInAppEvents::TRAVEL_BOOKING, "af_travel_booking"},
        {AFInAppEvents::SHARE, "af_share"},
        {AFInAppEvents::INVITE, "af_invite"},
        {AFInAppEvents::LOGIN, "af_login"},
        {AFInAppEvents::RE_ENGAGE, "af_re_engage"},
        {AFInAppEvents::UPDATE, "af_update"},
        {AFInAppEvents::OPENED_FROM_PUSH_NOTIFICATION, "af_opened_from_push_notification"},
        {AFInAppEvents::LOCATION_CHANGED, "af_location_changed"},
        {AFInAppEvents::LOCATION_COORDINATES, "af_location_coordinates"},
        {AFInAppEvents::ORDER_ID, "af_order_id"},
        {AFInAppEvents::LEVEL, "af_level"},
        {AFInAppEvents::SCORE, "af_score"},
        {AFInAppEvents::SUCCESS, "af_success"},
        {AFInAppEvents::PRICE, "af_price"},
        {AFInAppEvents::CONTENT_TYPE, "af_content_type"},
        {AFInAppEvents::CONTENT_ID, "af_content_id"},
        {AFInAppEvents::CONTENT_LIST, "af_content_list"},
        {AFInAppEvents::CURRENCY, "af_currency"},
        {AFInAppEvents::QUANTITY, "af_quantity"},
        {AFInAppEvents::REGSITRATION_METHOD, "af_registration_method"},
        {AFInAppEvents::PAYMENT_INFO_AVAILIBLE, "af_payment_info_available"},
        {AFInAppEvents::MAX_RATING_VALUE, "af_max_rating_value"},
        {AFInAppEvents::RATING_VALUE, "af_rating_value"},
        {AFInAppEvents::SEARCH_STRING, "af_search_string"},
        {AFInAppEvents::DATE_A, "af_date_a"},
        {AFInAppEvents::DATE_B, "af_date_b"},
        {AFInAppEvents::DESTINATION_A, "af_destination_a"},
        {AFInAppEvents::DESTINATION_B, "af_destination_b"},
        {AFInAppEvents::DESCRIPTION, "af_description"},
        {AFInAppEvents::CLASS, "af_class"},
        {AFInAppEvents::EVENT_START, "af_event_start"},
        {AFInAppEvents::EVENT_END, "af_event_end"},
        {AFInAppEvents::LATITUDE, "af_lat"},
        {AFInAppEvents::LONGTITUDE, "af_long"},
        {AFInAppEvents::CUSTOMER_USER_ID, "af_customer_user_id"},
        {AFInAppEvents::VALIDATED, "af_validated"},
        {AFInAppEvents::REVENUE, "af_revenue"},
        {AFInAppEvents::RECEIPT_ID, "af_receipt_id"},
        {AFInAppEvents::PARAM_1, "af_param_1"},
        {AFInAppEvents::PARAM_2, "af_param_2"},
        {AFInAppEvents::PARAM_3, "af_param_3"},
        {AFInAppEvents::PARAM_4, "af_param_4"},
        {AFInAppEvents::PARAM_5, "af_param_5"},
        {AFInAppEvents::PARAM_6, "af_param_6"},
        {AFInAppEvents::PARAM_7, "af_param_7"},
        {AFInAppEvents::PARAM_8, "af_param_8"},
        {AFInAppEvents::PARAM_9, "af_param_9"},
        {AFInAppEvents::PARAM_10, "af_param_10"}};
    // The numbered parameters close the list in numeric order, from af_param_1 at position 51 to
    // af_param_10 at 60. Sorting All as text would put af_param_10 directly after af_param_1 and
    // fail the position check.
    ExpectTable(AFInAppEvents::All, attribution);
}

// The eleven constants are the two amounts and the first nine texts. The last two rows come from
// AnalyticsServiceNames.
TEST(AnalyticsVocabulary, ElevenConstantsAndTheTwoServiceNames)
{
    // EXPECT_EQ on floating-point values is exact, with no tolerance. It passes when the constant
    // is the same double as the literal; a value stored as float, such as 0.01f, would differ once
    // widened to double.
    EXPECT_EQ(AnalyticsConstants::OneCent, 0.01);
    EXPECT_EQ(AnalyticsConstants::FiveCents, 0.05);
    // These rows are not passed to ExpectTable, as no All array is used for them. Their order has
    // no meaning, repeats are not looked for, and a constant added to the class without a row here
    // is not noticed.
    const std::vector<Entry> texts{
        {AnalyticsConstants::AdsImpressionValueCentsKey, "AnalyticsForUA.AdsImpressionValueCentsKey"},
        {AnalyticsConstants::AdsImpressionValue5CentsKey, "AnalyticsForUA.AdsImpressionValue5CentsKey"},
        {AnalyticsConstants::IdfaTrackingResultKey, "IdfaTrackingResult"},
        {AnalyticsConstants::EventTime, "eventTime"},
        {AnalyticsConstants::IronSourcePlatform, "ironSource"},
        {AnalyticsConstants::USD, "USD"},
        {AnalyticsConstants::Android, "Android"},
        {AnalyticsConstants::Ios, "iOS"},
        {AnalyticsConstants::Toon, "toon"},
        {AnalyticsServiceNames::Firebase, "Firebase"},
        {AnalyticsServiceNames::Appsflyer, "Appsflyer"},
    };
    // Upper and lower case count in the comparison, so iOS and ios would be different. A mismatch
    // does not end the loop, and one run reports each wrong text.
    for (const Entry& entry : texts)
        EXPECT_EQ(entry.constant, entry.wire);
}

} // namespace
} // namespace Orvane::Analytics
