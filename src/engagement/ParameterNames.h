/*
 * Fixes the text of analytics parameter names as compile-time constants, so that senders can share
 * one spelling. The outer class holds names used by events, and three nested classes group those
 * of the user and device, the title and the episode. Each of the four classes has its own All
 * array, which lists only that class's constants; the outer one does not take in the nested three.
 * Together they hold 52 + 21 + 8 + 4 = 85 entries but 83 different texts, since content_genre and
 * story_group_id each stand in two classes.
 */
#pragma once

#include <array>
#include <string_view>

namespace Orvane::Analytics {

// Every analytics parameter name of the app.
class ParameterNames final {
public:
    // The class is only a scope for constants. As static constexpr members they are implicitly
    // inline, so many source files can include the header without a separate definition.
    ParameterNames() = delete;

    // The text is the parameter's name in an event, while the identifier exists only in the code.
    // Renaming the identifier changes nothing that is sent; another text makes another parameter.
    // A new constant also needs its own entry in All and a larger array size.
    static constexpr std::string_view AdFormat = "ad_format";
    static constexpr std::string_view AdPlatform = "ad_platform";
    static constexpr std::string_view AdSource = "ad_source";
    static constexpr std::string_view AdUnitName = "ad_unit_name";
    static constexpr std::string_view Currency = "currency";
    static constexpr std::string_view Value = "value";
    static constexpr std::string_view Sku = "sku";
    static constexpr std::string_view RevenueInUsd = "revenue_in_usd";
    static constexpr std::string_view TransactionId = "transaction_id";
    static constexpr std::string_view OriginalTransactionId = "original_transaction_id";
    static constexpr std::string_view SubPeriod = "sub_period";
    static constexpr std::string_view SubExpirationDate = "sub_expiration_date";
    // Goes with the screen_open event: the popup's test expects screen_id=no_ads_popup on it.
    static constexpr std::string_view ScreenId = "screen_id";
    static constexpr std::string_view ActionType = "action_type";
    static constexpr std::string_view Progress = "progress";
    static constexpr std::string_view ReadingTimeSec = "reading_time_sec";
    static constexpr std::string_view CompleteDate = "complete_date";
    static constexpr std::string_view Price = "price";
    static constexpr std::string_view Amount = "amount";
    // A key of its own beside ad_source, media_source, webview_open_source and
    // deferred_deep_link_source. They all have the same type, so the compiler does not notice when
    // one is used in place of another.
    static constexpr std::string_view Source = "source";
    static constexpr std::string_view Placement = "placement";
    static constexpr std::string_view DidomiHasAcceptedAds = "didomi_has_accepted_ads";
    static constexpr std::string_view DidomiHasAcceptedPersonalizedAds = "didomi_has_accepted_personalized_ads";
    // Differs from the constant above only by the missing didomi_ prefix. They are two separate
    // keys, and neither stands in for the other.
    static constexpr std::string_view HasAcceptedPersonalizedAds = "has_accepted_personalized_ads";
    static constexpr std::string_view HasAcceptedAnalytics = "has_accepted_analytics";
    static constexpr std::string_view Result = "result";
    static constexpr std::string_view AfStatus = "af_status";
    static constexpr std::string_view Campaign = "campaign";
    static constexpr std::string_view MediaSource = "media_source";
    static constexpr std::string_view OrigCost = "orig_cost";
    // Not the same key as action_type above or webview_action below.
    static constexpr std::string_view Action = "action";
    static constexpr std::string_view OnboardingResult = "onboarding_result";
    // Has the same text as ContentParams::ContentGenre, so a parameter list filled from both
    // constants would hold the name content_genre twice.
    static constexpr std::string_view ContentGenre = "content_genre";
    static constexpr std::string_view RegisteredSinceDays = "registered_since_days";
    static constexpr std::string_view ToonsList = "toons_list";
    static constexpr std::string_view LoginResult = "login_result";
    static constexpr std::string_view Condition = "condition";
    static constexpr std::string_view HintId = "hint_id";
    static constexpr std::string_view IabtcfPurposeConsents = "iabtcf_purpose_consents";
    static constexpr std::string_view IabtcfPurposeLi = "iabtcf_purpose_li";
    static constexpr std::string_view AppliedDocuments = "applied_documents";
    static constexpr std::string_view WebviewUrl = "webview_url";
    static constexpr std::string_view WebviewOpenSource = "webview_open_source";
    static constexpr std::string_view WebviewAction = "webview_action";
    static constexpr std::string_view BotSemanticId = "bot_semantic_id";
    static constexpr std::string_view BotId = "bot_id";
    static constexpr std::string_view BotName = "bot_name";
    // Has the same text as ContentParams::StoryGroupId. Change the two together, or one parameter
    // name splits into two.
    static constexpr std::string_view StoryGroupId = "story_group_id";
    static constexpr std::string_view DeferredDeepLinkSource = "deferred_deep_link_source";
    static constexpr std::string_view DeepLinkValue = "deep_link_value";
    static constexpr std::string_view AfDp = "af_dp";
    static constexpr std::string_view DeepLinkSourceParameterName = "deep_link_source_parameter_name";

    // Must stand below the constants, since the initializer of a static member sees only names
    // declared before it. The size is written by hand: a 53rd entry without raising it does not
    // compile, while raising it to 53 without adding an entry leaves an empty view at the end.
    // Nothing else ties the array to the constants, so one that is left out is simply absent from
    // the list.
    static constexpr std::array<std::string_view, 52> All{AdFormat,
                                                          AdPlatform,
                                                          AdSource,
                                                          AdUnitName,
                                                          Currency,
                                                          Value,
                                                          Sku,
                                                          RevenueInUsd,
                                                          TransactionId,
                                                          OriginalTransactionId,
                                                          SubPeriod,
                                                          SubExpirationDate,
                                                          ScreenId,
                                                          ActionType,
                                                          Progress,
                                                          ReadingTimeSec,
                                                          CompleteDate,
                                                          Price,
                                                          Amount,
                                                          Source,
                                                          Placement,
                                                          DidomiHasAcceptedAds,
                                                          DidomiHasAcceptedPersonalizedAds,
                                                          HasAcceptedPersonalizedAds,
                                                          HasAcceptedAnalytics,
                                                          Result,
                                                          AfStatus,
                                                          Campaign,
                                                          MediaSource,
                                                          OrigCost,
                                                          Action,
                                                          OnboardingResult,
                                                          ContentGenre,
                                                          RegisteredSinceDays,
                                                          ToonsList,
                                                          LoginResult,
                                                          Condition,
                                                          HintId,
                                                          IabtcfPurposeConsents,
                                                          IabtcfPurposeLi,
                                                          AppliedDocuments,
                                                          WebviewUrl,
                                                          WebviewOpenSource,
                                                          WebviewAction,
                                                          BotSemanticId,
                                                          BotId,
                                                          BotName,
                                                          StoryGroupId,
                                                          DeferredDeepLinkSource,
                                                          DeepLinkValue,
                                                          AfDp,
                                                          DeepLinkSourceParameterName};

    // Names of the parameters that describe the user and the device; the pipeline sends fourteen of them.
    class CommonParameterNames final {
    public:
        CommonParameterNames() = delete;

        static constexpr std::string_view RegisteredAt = "registered_at";
        static constexpr std::string_view SocialAccountLinkedAt = "social_account_linked_at";
        static constexpr std::string_view UserId = "user_id";
        static constexpr std::string_view GhostId = "ghost_id";
        static constexpr std::string_view ProviderId = "provider_id";
        static constexpr std::string_view AppLanguage = "app_language";
        static constexpr std::string_view SystemLanguage = "system_language";
        static constexpr std::string_view Country = "country";
        // Inside this class the plain name Platform means this string. Before a :: the compiler
        // looks only for namespaces and types, so the namespace Platform used elsewhere can still
        // be named that way.
        static constexpr std::string_view Platform = "platform";
        static constexpr std::string_view IsTestUser = "is_test_user";
        static constexpr std::string_view LinkedAccount = "linked_account";
        static constexpr std::string_view CoinBalance = "coin_balance";
        static constexpr std::string_view TotalCoinsSpent = "total_coins_spent";
        static constexpr std::string_view AppVersion = "app_version";
        static constexpr std::string_view TimeSinceStartup = "time_since_startup";
        static constexpr std::string_view Hostname = "hostname";
        static constexpr std::string_view AnonymizedIp = "anonymized_ip";
        // A separate key from session_id below; the two are not interchangeable.
        static constexpr std::string_view WebSessionId = "web_session_id";
        static constexpr std::string_view SessionId = "session_id";
        static constexpr std::string_view Referer = "referer";
        static constexpr std::string_view CfRayId = "cf_ray_id";

        // Lists the known names, not the ones that go out: it has 21 entries and the pipeline
        // sends fourteen, which leaves seven it does not send. A check of a delivered event must
        // therefore not expect to find the whole list.
        static constexpr std::array<std::string_view, 21> All{
            RegisteredAt,  SocialAccountLinkedAt, UserId,          GhostId,    ProviderId,
            AppLanguage,   SystemLanguage,        Country,         Platform,   IsTestUser,
            LinkedAccount, CoinBalance,           TotalCoinsSpent, AppVersion, TimeSinceStartup,
            Hostname,      AnonymizedIp,          WebSessionId,    SessionId,  Referer,
            CfRayId};
    };

    // Names of the parameters that describe a title.
    class ContentParams final {
    public:
        ContentParams() = delete;

        static constexpr std::string_view ContentType = "content_type";
        static constexpr std::string_view ContentId = "content_id";
        static constexpr std::string_view ContentName = "content_name";
        // Hides the outer ContentGenre within this class, so the array below takes this constant.
        // The two texts are equal, but they are separate definitions, and changing one does not
        // change the other.
        static constexpr std::string_view ContentGenre = "content_genre";
        static constexpr std::string_view ContentTag = "content_tag";
        // When parameters are collected for an episode, this one and released_at carry the
        // episode's values, as IContentParametersCollector describes.
        static constexpr std::string_view SemanticId = "semantic_id";
        static constexpr std::string_view ReleasedAt = "released_at";
        static constexpr std::string_view StoryGroupId = "story_group_id";

        // Covers a title only. The names for an episode are this list joined with
        // EpisodeParams::All, which gives 8 + 4 = 12 names without a repeat.
        static constexpr std::array<std::string_view, 8> All{ContentType, ContentId,  ContentName, ContentGenre,
                                                             ContentTag,  SemanticId, ReleasedAt,  StoryGroupId};
    };

    // Names of the parameters that describe an episode.
    class EpisodeParams final {
    public:
        EpisodeParams() = delete;

        // Collected together with content_version by the collector's overload that is given the
        // access data; its shorter episode overload ends with episode_id and episode_number.
        static constexpr std::string_view ContentAccessType = "content_access_type";
        static constexpr std::string_view EpisodeId = "episode_id";
        static constexpr std::string_view EpisodeNumber = "episode_number";
        static constexpr std::string_view ContentVersion = "content_version";

        // The order is not that of collection: IContentParametersCollector names episode_id,
        // episode_number, content_version and then content_access_type, while the access type
        // comes first here. The array suits a test for membership, not the building of an ordered
        // parameter list.
        static constexpr std::array<std::string_view, 4> All{ContentAccessType, EpisodeId, EpisodeNumber,
                                                             ContentVersion};
    };
};

} // namespace Orvane::Analytics
