/*
 * Turns ad impressions, store purchases and episode progress into records for the attribution
 * service. Ad revenue goes straight to the attribution SDK, while purchases and episode milestones
 * go through the analytics controller with the AppsflyerEvent option. The step sizes and the
 * completion threshold are read at construction and decide which episodes lead to an event. For a
 * milestone, the episode is first recorded in the account's storage, and the size of the recorded
 * set then decides whether an event is due and what it is called.
 */
#include "src/engagement/AppsFlyerAnalytics.h"

#include "platform/sdk/IAttributionSdk.h"
#include "platform/sdk/IBillingCatalogue.h"
#include "src/backend/identity/UserProfile.h"
#include "src/commerce/TransactionData.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/AppsFlyerEventsConfig.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/engagement/AFInAppEvents.h"
#include "src/engagement/AnalyticsConstants.h"
#include "src/engagement/IAnalyticsController.h"

#include <algorithm>
#include <map>
#include <string>

namespace Orvane::Analytics {

namespace {

constexpr std::string_view EventSource = "event_source";
constexpr std::string_view ClientEventSource = "client";

// Gives a reference, not a copy, because TrySaveEpisode appends through it and then saves the
// storage. A type other than EpisodeStarted selects the completed list.
std::vector<int>& EpisodesOf(AppsFlyerEpisodesSaveData& data, AppsFlyerAccumulatedEventType type)
{
    return type == AppsFlyerAccumulatedEventType::EpisodeStarted ? data.startedEpisodes : data.completedEpisodes;
}

// A value outside the enumeration falls through to an empty name, which SendAccumulatedEvent takes
// as a reason to log and send nothing.
std::string_view EventNameOf(AppsFlyerAccumulatedEventType type)
{
    switch (type) {
    case AppsFlyerAccumulatedEventType::EpisodeStarted:
        return AppsFlyerAnalytics::EpisodeStartedAccumulatedNEventName;
    case AppsFlyerAccumulatedEventType::EpisodeCompleted:
        return AppsFlyerAnalytics::EpisodeCompletedAccumulatedNEventName;
    }
    return {};
}

} // namespace

// _commonParameters is built from _d, so _d has to stay declared before it in the class.
AppsFlyerAnalytics::AppsFlyerAnalytics(Dependencies dependencies)
    : _d(dependencies), _commonParameters(_d.device, _d.preferences)
{
    // The three values are copied once, so a configuration that changes later does not reach an
    // object already built.
    const auto config =
        _d.gameBalanceController.GetConfig<AppsFlyerEventsConfig>(FirebaseNames::AnalyticsAppsFlyerEventsConfig);
    // A named local, because the reference below may bind to it when there is no configuration
    // record.
    const AppsFlyerEventsConfig defaults;
    const AppsFlyerEventsConfig& values = config ? *config : defaults;
    _startedStepSize = values.episodeStartedAccumulatedStepSize;
    _completedStepSize = values.episodeCompletedAccumulatedStepSize;
    _completedThreshold = values.episodeCompletedThreshold;
}

std::vector<EventParameter> AppsFlyerAnalytics::CreateDefaultParameters()
{
    return {EventParameter(EventSource, ClientEventSource)};
}

// Without an SDK the impression is dropped silently. The revenue is passed on as given and
// labelled USD, so the caller must supply it in that currency.
void AppsFlyerAnalytics::SendAdRevenueEvent(const AdImpressionData& impression, double revenue)
{
    if (_d.sdk == nullptr)
        return;
    std::vector<EventParameter> parameters = CreateDefaultParameters();
    _commonParameters.BuildStandardParameters(_d.userProfile, _d.client, parameters);
    parameters.emplace_back(std::string_view("ad_unit"), impression.adUnitId);
    parameters.emplace_back(std::string_view("ad_type"), impression.adUnitName);
    parameters.emplace_back(std::string_view("placement"), impression.placement);
    std::map<std::string, std::string> values;
    // The SDK takes a map of texts. When two parameters share a key the later one wins, so the ad
    // fields added last override a common parameter of the same name. A value that has no text
    // keeps its key with an empty string.
    for (const EventParameter& parameter : parameters)
        values[parameter.key] = parameter.value.ToText().value_or(std::string());
    Platform::Sdk::AdRevenueData record;
    record.monetizationNetwork = "AppLovin";
    record.mediationNetwork = Platform::Sdk::MediationNetworkApplovinMax;
    record.currencyIso4217Code = std::string(AnalyticsConstants::USD);
    record.eventRevenue = revenue;
    _d.sdk->LogAdRevenue(record, values);
}

void AppsFlyerAnalytics::SendAfPurchaseEvent(const Commerce::TransactionData& transaction)
{
    // The event's revenue is the catalogue's price; without one there is nothing true to report.
    const auto price = _d.billing ? _d.billing->GetProductPrice(transaction.productId) : std::nullopt;
    // Reached both when there is no billing catalogue and when the catalogue has no price for the
    // product.
    if (!price) {
        Logging::Vessik::LogError("Skipping " + std::string(AFInAppEvents::PURCHASE) + " of " + transaction.productId +
                                      ": the billing catalogue has no such product.",
                                  LogChannel);
        return;
    }
    std::vector<EventParameter> parameters = CreateDefaultParameters();
    parameters.emplace_back(AFInAppEvents::CURRENCY, price->currencyCode);
    // Revenue is the price of one unit, which agrees with the fixed quantity of 1 below.
    parameters.emplace_back(AFInAppEvents::REVENUE, price->value);
    parameters.emplace_back(AFInAppEvents::QUANTITY, "1");
    parameters.emplace_back(AFInAppEvents::CONTENT_ID, transaction.productId);
    // Without a profile the event still goes out, with user id 0 and an empty ghost id.
    parameters.emplace_back(std::string_view("user_id"), std::to_string(_d.userProfile ? _d.userProfile->Id() : 0));
    parameters.emplace_back(std::string_view("ghost_id"), _d.userProfile ? _d.userProfile->GhostId() : std::string());
    // An absent order id is left out of the event instead of being sent as an empty value.
    if (!transaction.id.empty())
        parameters.emplace_back(AFInAppEvents::ORDER_ID, transaction.id);
    _d.analytics.SendEvent(AFInAppEvents::PURCHASE, AnalyticsOptions::AppsflyerEvent, true, parameters);
}

// Sends on the first new episode and then at multiples of the step. With a step of 5, events
// follow the 1st, 5th and 10th distinct episodes, and a repeated episode gives no count and no
// event. The episode is saved before the step is looked at, so a step of zero or less stops the
// events but not the counting. The step > 0 test also has to come before the remainder, which
// would otherwise divide by zero.
void AppsFlyerAnalytics::SendEpisodeStartedAccumulatedEventIfRequired(int episodeId)
{
    const auto count = TrySaveEpisode(AppsFlyerAccumulatedEventType::EpisodeStarted, episodeId);
    const int step = StepSize(AppsFlyerAccumulatedEventType::EpisodeStarted);
    if (count && step > 0 && (*count == 1 || *count % static_cast<std::size_t>(step) == 0))
        SendAccumulatedEvent(AppsFlyerAccumulatedEventType::EpisodeStarted, *count);
}

// Progress below the threshold returns before anything is stored, so the episode can still count
// on a later attempt. With a threshold of 0.8, a run at 0.5 leaves no trace and one at 0.9 is
// recorded. From there the rule is the same as for started episodes, with its own list and step.
void AppsFlyerAnalytics::SendEpisodeCompletedAccumulatedEventIfRequired(int episodeId, float normalizedProgress)
{
    if (normalizedProgress < _completedThreshold)
        return;
    const auto count = TrySaveEpisode(AppsFlyerAccumulatedEventType::EpisodeCompleted, episodeId);
    const int step = StepSize(AppsFlyerAccumulatedEventType::EpisodeCompleted);
    if (count && step > 0 && (*count == 1 || *count % static_cast<std::size_t>(step) == 0))
        SendAccumulatedEvent(AppsFlyerAccumulatedEventType::EpisodeCompleted, *count);
}

int AppsFlyerAnalytics::StepSize(AppsFlyerAccumulatedEventType type) const
{
    return type == AppsFlyerAccumulatedEventType::EpisodeStarted ? _startedStepSize : _completedStepSize;
}

// No value means either that the storage could not be read, which is logged, or that the episode
// was already known. Callers treat both as nothing to send. With 3 and 7 stored, 7 gives no value,
// while 9 is appended and gives 3. Saving comes before the return, so the storage is asked to keep
// the episode before its milestone event is sent.
std::optional<std::size_t> AppsFlyerAnalytics::TrySaveEpisode(AppsFlyerAccumulatedEventType type, int episodeId)
{
    auto stored = _d.accountStorage.GetOrNew<AppsFlyerEpisodesSaveData>();
    if (!stored) {
        Logging::Vessik::LogError("Unable to record the episode " + std::to_string(episodeId) + ": " + stored.Error(),
                                  LogChannel);
        return std::nullopt;
    }
    std::vector<int>& episodes = EpisodesOf(*stored, type);
    if (std::find(episodes.begin(), episodes.end(), episodeId) != episodes.end())
        return std::nullopt;
    episodes.push_back(episodeId);
    _d.accountStorage.Save();
    return episodes.size();
}

// The count becomes part of the event name, so each milestone is an event of its own: the fifth
// started episode gives "episode_started_accumulated_5".
void AppsFlyerAnalytics::SendAccumulatedEvent(AppsFlyerAccumulatedEventType type, std::size_t count)
{
    const std::string_view prefix = EventNameOf(type);
    if (prefix.empty()) {
        Logging::Vessik::LogError("Unable to send accumulated event! Reason: can't find event name by event type: " +
                                      std::to_string(static_cast<int>(type)) + ".",
                                  LogChannel);
        return;
    }
    std::vector<EventParameter> parameters = CreateDefaultParameters();
    _commonParameters.BuildStandardParameters(_d.userProfile, _d.client, parameters);
    _d.analytics.SendEvent(std::string(prefix) + "_" + std::to_string(count), AnalyticsOptions::AppsflyerEvent, true,
                           parameters);
}

} // namespace Orvane::Analytics
