/*
 * Holds the text keys under which remote-configuration records and their local defaults are looked
 * up, as compile-time constants plus one array that lists them all. The constant's name matters
 * only to the code, while its text has to match the served key and the key in the defaults map
 * exactly. A changed text therefore compiles but looks up a different record. A new key needs its
 * constant, its entry in the array and a larger array size.
 */
#pragma once

#include <array>
#include <string_view>

// The remote-configuration keys; every reader passes one of these to GetConfig.
struct FirebaseNames final {
    // The views point at string literals, which live as long as the program, so a key can be
    // stored or passed by value without copying its text.
    static constexpr std::string_view AdManagerConfig = "ad_manager_config";
    static constexpr std::string_view AnalyticEventServicesConfig = "analytic_event_services_config";
    static constexpr std::string_view AnalyticsAppsFlyerEventsConfig = "analytics_apps_flyer_events_config";
    static constexpr std::string_view AppExternalUrlsConfig = "app_external_urls_config";
    static constexpr std::string_view BankControllerConfig = "bank_controller_config";
    static constexpr std::string_view BlurConfig = "blur_config";
    static constexpr std::string_view CacheCleanupConfig = "cache_cleanup_config";
    static constexpr std::string_view CashierServiceConfig = "cashier_service_config";
    static constexpr std::string_view CountersAnimationConfig = "counters_animation_config";
    static constexpr std::string_view HintsConfig = "hints_config";
    // InternetTrafficController reads this record in its start; when there is none, the download
    // gate stays off.
    static constexpr std::string_view InternetTrafficConfig = "internet_traffic_config";
    // This text ends in "_configuration" where most others end in "_config", so a key can't be
    // derived from a pattern.
    static constexpr std::string_view LoginConfiguration = "login_configuration";
    static constexpr std::string_view MobileNotificationsDaysSinceLaunchNotificationsConfig =
        "mobile_notifications_days_since_launch_notifications_config";
    static constexpr std::string_view NewsletterConfig = "newsletter_config";
    static constexpr std::string_view NovelFormatConfig = "novel_format_config";
    // The "_v3" belongs to the key itself; the text without it would be another key.
    static constexpr std::string_view OnboardingConfigV3 = "onboarding_config_v3";
    static constexpr std::string_view PlacementsConfig = "placements_config";
    static constexpr std::string_view PremiumSubscriptionConfig = "premium_subscription_config";
    static constexpr std::string_view ProductDescriptionsConfig = "product_descriptions_config";
    // GameBalanceController keeps one cached record per key text, so the readers of a key should
    // agree on its record type. A read as another type misses the cached record and logs an error.
    static constexpr std::string_view ProductsConfig = "products_config";
    static constexpr std::string_view ProfileTabConfig = "profile_tab_config";
    static constexpr std::string_view RateUsConfig = "rate_us_config";
    static constexpr std::string_view ReadPageAutounlockConfig = "read_page_autounlock_config";
    static constexpr std::string_view RunOutConfig = "run_out_config";
    // Read through GameBalanceController::GetServerUrlConfig, which hands the server endpoints
    // plain values instead of the record.
    static constexpr std::string_view ServerUrlConfig = "server_url_config";
    static constexpr std::string_view SharingConfig = "sharing_config";
    static constexpr std::string_view StoreAdditionalCurrencyConfig = "store_additional_currency_config";
    static constexpr std::string_view StoreItemsConfig = "store_items_config";
    // The doubled "store" is part of the key text, and this one ends in "_settings".
    static constexpr std::string_view StoreStoreBadgesSettings = "store_store_badges_settings";
    static constexpr std::string_view StoreTabsConfig = "store_tabs_config";
    static constexpr std::string_view HomeTabConfig = "home_tab_config";
    static constexpr std::string_view TabsOrderConfig = "tabs_order_config";
    static constexpr std::string_view ToonLabelsConfig = "toon_labels_config";
    static constexpr std::string_view UgmcUrlConfig = "ugmc_url_config";
    static constexpr std::string_view VideoPlayerDefaultSettings = "video_player_default_settings";
    static constexpr std::string_view VideoPreviewConfig = "video_preview_config";
    static constexpr std::string_view YouMayAlsoLikeConfig = "you_may_also_like_config";

    // The size is written out and has to follow the list: one entry too many fails to compile,
    // while one too few leaves an empty key at the end without an error. The order is that of the
    // constants above.
    static constexpr std::array<std::string_view, 37> All{
        AdManagerConfig,
        AnalyticEventServicesConfig,
        AnalyticsAppsFlyerEventsConfig,
        AppExternalUrlsConfig,
        BankControllerConfig,
        BlurConfig,
        CacheCleanupConfig,
        CashierServiceConfig,
        CountersAnimationConfig,
        HintsConfig,
        InternetTrafficConfig,
        LoginConfiguration,
        MobileNotificationsDaysSinceLaunchNotificationsConfig,
        NewsletterConfig,
        NovelFormatConfig,
        OnboardingConfigV3,
        PlacementsConfig,
        PremiumSubscriptionConfig,
        ProductDescriptionsConfig,
        ProductsConfig,
        ProfileTabConfig,
        RateUsConfig,
        ReadPageAutounlockConfig,
        RunOutConfig,
        ServerUrlConfig,
        SharingConfig,
        StoreAdditionalCurrencyConfig,
        StoreItemsConfig,
        StoreStoreBadgesSettings,
        StoreTabsConfig,
        HomeTabConfig,
        TabsOrderConfig,
        ToonLabelsConfig,
        UgmcUrlConfig,
        VideoPlayerDefaultSettings,
        VideoPreviewConfig,
        YouMayAlsoLikeConfig,
    };
};
