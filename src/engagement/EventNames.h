/*
 * Holds the wire names of the analytics events as compile-time text constants, followed by one
 * array that gathers them for code that must walk the whole set. The constants are views over
 * string literals, so reading one allocates nothing and it stays valid for the life of the
 * program. The array is built from the constants rather than from repeated text, so a changed
 * value reaches it by itself, while a new constant has to be added to it by hand. The same text is
 * what an event filter compares against, so a value is a contract with whatever lists or receives
 * the event, not just a label.
 */
#pragma once

#include <array>
#include <string_view>

namespace Orvane::Analytics {

// Every analytics event name of the app; the value is the wire name.
class EventNames final {
public:
    // No object of this class can be made: the constants are reached through the class name.
    // Because a constructor is declared, even if deleted, empty braces do not create one either.
    EventNames() = delete;

    // Each value is its constant's name split at the capitals, put in lower case and joined with
    // underscores: RewardedVideoShowRequested gives "rewarded_video_show_requested". Keep to this
    // when adding one, so that a name seen in a report leads straight back to its constant. As
    // static constexpr members these are implicitly inline, so the header can be included in many
    // places without a separate definition.
    static constexpr std::string_view RewardedVideoShowRequested = "rewarded_video_show_requested";
    static constexpr std::string_view AdImpressionMonetization = "ad_impression_monetization";
    // A digit counts as a word of its own, so 5Cent becomes "5_cent" and not "5cent". This is a
    // separate event from AdImpressionMonetization, and a filter that should cover both has to
    // list both.
    static constexpr std::string_view AdImpression5CentMonetization = "ad_impression_5_cent_monetization";
    static constexpr std::string_view PurchaseMonetization = "purchase_monetization";
    static constexpr std::string_view SubscriptionMonetization = "subscription_monetization";
    // EventsAndServicesController compares whole names, never beginnings. An entry
    // "total_monetization" therefore matches this event but not "total_monetization_5_cent",
    // although the longer name starts with the shorter one.
    static constexpr std::string_view TotalMonetization = "total_monetization";
    static constexpr std::string_view TotalMonetization5Cent = "total_monetization_5_cent";
    static constexpr std::string_view GhostUserCreated = "ghost_user_created";
    // Changing a value changes which filter entries match it. If a service is set to OnlySelected
    // and lists "user_logout", a renamed event is no longer found in the list and stops being sent
    // to that service; under ExceptSelected the same rename makes a held-back event start to go
    // out.
    static constexpr std::string_view UserLogout = "user_logout";
    static constexpr std::string_view AccountDeleteInitiated = "account_delete_initiated";
    static constexpr std::string_view PurchaseInitiated = "purchase_initiated";
    static constexpr std::string_view OpenMarket = "open_market";
    static constexpr std::string_view PurchaseMoneySpent = "purchase_money_spent";
    static constexpr std::string_view PurchaseRecieved = "purchase_recieved";
    static constexpr std::string_view PurchaseFailed = "purchase_failed";
    static constexpr std::string_view PurchaseCancel = "purchase_cancel";
    // The terms popup shows this name in use: opening it with its analytics screen id is
    // journalled in the tests as "screen_open" with the parameter screen_id=gdpr_popup. One event
    // name serves many screens, and the parameter tells them apart.
    static constexpr std::string_view ScreenOpen = "screen_open";
    static constexpr std::string_view ProgressUpdateMobile = "progress_update_mobile";
    static constexpr std::string_view AppsflyerAtt = "appsflyer_att";
    static constexpr std::string_view CriticalClientVersionUpdateWarning = "critical_client_version_update_warning";
    static constexpr std::string_view IdfaTrackingResult = "idfa_tracking_result";
    static constexpr std::string_view IdfaTrackingUpdated = "idfa_tracking_updated";
    static constexpr std::string_view DidomiConsentStatusRecieved = "didomi_consent_status_recieved";
    // Both spellings, "recieved" and "received", occur among the values of this class. Refer to
    // the constant instead of typing the text, since a comparison with the other spelling fails
    // without any error.
    static constexpr std::string_view CmpConsentStatusReceived = "cmp_consent_status_received";
    static constexpr std::string_view OnboardingGenreSelected = "onboarding_genre_selected";
    static constexpr std::string_view OnboardingToonSelected = "onboarding_toon_selected";
    static constexpr std::string_view OnboardingStarted = "onboarding_started";
    static constexpr std::string_view OnboardingFinished = "onboarding_finished";
    static constexpr std::string_view SocialNetworkShare = "social_network_share";
    static constexpr std::string_view WebviewPurchaseReceived = "webview_purchase_received";
    static constexpr std::string_view LoginInitiated = "login_initiated";
    static constexpr std::string_view LoginResult = "login_result";
    static constexpr std::string_view UserChangedCcpaPreferences = "user_changed_ccpa_preferences";
    static constexpr std::string_view RateGameConditionFulfilled = "rate_game_condition_fulfilled";
    // This name is also the beginning of "rate_game_condition_fulfilled", so code that searches by
    // prefix would take one event for the other. Compare the full text.
    static constexpr std::string_view RateGame = "rate_game";
    static constexpr std::string_view AutoUnlockEpisode = "auto_unlock_episode";
    static constexpr std::string_view AutoUnlockSettingsChanged = "auto_unlock_settings_changed";
    static constexpr std::string_view HintShowed = "hint_showed";
    static constexpr std::string_view HintHidden = "hint_hidden";
    static constexpr std::string_view WebviewOpenInitiated = "webview_open_initiated";
    static constexpr std::string_view WebviewOpened = "webview_opened";
    static constexpr std::string_view WebviewClosed = "webview_closed";
    static constexpr std::string_view WebviewActionRecieved = "webview_action_recieved";
    static constexpr std::string_view WebviewUrlChanged = "webview_url_changed";
    // "webview_open_bot" is likewise the start of "webview_open_bot_creation"; the two are told
    // apart by their full length.
    static constexpr std::string_view WebviewOpenBot = "webview_open_bot";
    static constexpr std::string_view WebviewOpenBotCreation = "webview_open_bot_creation";
    static constexpr std::string_view WebviewOpenUserProfile = "webview_open_user_profile";
    static constexpr std::string_view DeferredDeepLinkReceived = "deferred_deep_link_received";
    // A constant added after this one needs two more edits below: its entry in the array and the
    // array's size, which would go from 49 to 50.
    static constexpr std::string_view DeferredDeepLinkProcessed = "deferred_deep_link_processed";

    // Lists the constants in the order of their declaration, from index 0 for
    // RewardedVideoShowRequested to index 48 for DeferredDeepLinkProcessed. The size is written
    // out, so one entry too many does not compile, but one too few does: the last element is then
    // an empty view, which a loop over the array would meet as an event without a name. The array
    // has to stay below the constants, because an initializer of a static member inside the class
    // can use only members declared before it.
    static constexpr std::array<std::string_view, 49> All{RewardedVideoShowRequested,
                                                          AdImpressionMonetization,
                                                          AdImpression5CentMonetization,
                                                          PurchaseMonetization,
                                                          SubscriptionMonetization,
                                                          TotalMonetization,
                                                          TotalMonetization5Cent,
                                                          GhostUserCreated,
                                                          UserLogout,
                                                          AccountDeleteInitiated,
                                                          PurchaseInitiated,
                                                          OpenMarket,
                                                          PurchaseMoneySpent,
                                                          PurchaseRecieved,
                                                          PurchaseFailed,
                                                          PurchaseCancel,
                                                          ScreenOpen,
                                                          ProgressUpdateMobile,
                                                          AppsflyerAtt,
                                                          CriticalClientVersionUpdateWarning,
                                                          IdfaTrackingResult,
                                                          IdfaTrackingUpdated,
                                                          DidomiConsentStatusRecieved,
                                                          CmpConsentStatusReceived,
                                                          OnboardingGenreSelected,
                                                          OnboardingToonSelected,
                                                          OnboardingStarted,
                                                          OnboardingFinished,
                                                          SocialNetworkShare,
                                                          WebviewPurchaseReceived,
                                                          LoginInitiated,
                                                          LoginResult,
                                                          UserChangedCcpaPreferences,
                                                          RateGameConditionFulfilled,
                                                          RateGame,
                                                          AutoUnlockEpisode,
                                                          AutoUnlockSettingsChanged,
                                                          HintShowed,
                                                          HintHidden,
                                                          WebviewOpenInitiated,
                                                          WebviewOpened,
                                                          WebviewClosed,
                                                          WebviewActionRecieved,
                                                          WebviewUrlChanged,
                                                          WebviewOpenBot,
                                                          WebviewOpenBotCreation,
                                                          WebviewOpenUserProfile,
                                                          DeferredDeepLinkReceived,
                                                          DeferredDeepLinkProcessed};
};

} // namespace Orvane::Analytics
