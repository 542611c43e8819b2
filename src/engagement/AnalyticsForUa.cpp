/*
 * Turns each ad impression into a monetization event and adds its revenue to two running sums in
 * the preferences, one per threshold. When a sum passes its threshold, the whole sum goes out as
 * the value of further events and the stored one returns to zero. Events go through
 * IAnalyticsController, and the ad events also go to AppsFlyerAnalytics where there is one.
 */
#include "src/engagement/AnalyticsForUa.h"

#include "src/core/storage/AppPreferences.h"
#include "src/engagement/AnalyticsConstants.h"
#include "src/engagement/AppsFlyerAnalytics.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ParameterNames.h"

#include <string>
#include <utility>
#include <vector>

namespace Orvane::Analytics {

AnalyticsForUa::AnalyticsForUa(IAnalyticsController& analytics, StorageSystem::AppPreferences& preferences,
                               std::function<AppsFlyerAnalytics*()> appsFlyerAnalytics)
    : _analytics(analytics), _preferences(preferences), _appsFlyerAnalytics(std::move(appsFlyerAnalytics))
{
}

// Built once, on first use, and shared by the events that carry a currency.
const EventParameter& AnalyticsForUa::CurrencyParam()
{
    static const EventParameter currency(ParameterNames::Currency, AnalyticsConstants::USD);
    return currency;
}

EventParameter AnalyticsForUa::MakeValueParam(double value)
{
    return {ParameterNames::Value, value};
}

void AnalyticsForUa::OnImpressionDataReadyEvent(const std::shared_ptr<const AdImpressionData>& impression)
{
    if (!impression)
        return;
    SendAdsEvent(EventNames::AdImpressionMonetization, *impression, impression->revenue);
    CheckIfRevenueAccumulatedAndSendEvent(*impression);
}

void AnalyticsForUa::SendAdsEvent(std::string_view eventName, const AdImpressionData& impression, double revenue)
{
    const std::vector<EventParameter> parameters{{ParameterNames::AdPlatform, impression.adPlatform},
                                                 {ParameterNames::AdSource, impression.adSource},
                                                 {ParameterNames::AdUnitName, impression.adUnitName},
                                                 {ParameterNames::AdFormat, impression.adFormat},
                                                 {ParameterNames::Placement, impression.placement},
                                                 CurrencyParam(),
                                                 MakeValueParam(revenue)};
    // Sent as a clear event, so only these seven parameters go out.
    _analytics.SendEvent(eventName, true, parameters);
    // Asked anew for each event, because the object may be made late or not at all; an empty
    // function counts as none.
    if (AppsFlyerAnalytics* appsFlyer = _appsFlyerAnalytics ? _appsFlyerAnalytics() : nullptr)
        appsFlyer->SendAdRevenueEvent(impression, revenue);
}

void AnalyticsForUa::CheckIfRevenueAccumulatedAndSendEvent(const AdImpressionData& impression)
{
    const std::string oneCentKey(AnalyticsConstants::AdsImpressionValueCentsKey);
    double sum1 = _preferences.GetDouble(oneCentKey) + impression.revenue;
    // The sum has to exceed the threshold. A stored 0.008 plus 0.004 gives 0.012, which is sent
    // whole, and nothing is carried over.
    if (sum1 > AnalyticsConstants::OneCent) {
        SendTotalMonetizationEventVariant(EventNames::TotalMonetization, MakeValueParam(sum1));
        sum1 = 0;
    }
    // Written for each impression, so a sum below the threshold survives a restart.
    _preferences.SetDouble(oneCentKey, sum1);

    const std::string fiveCentsKey(AnalyticsConstants::AdsImpressionValue5CentsKey);
    double sum5 = _preferences.GetDouble(fiveCentsKey) + impression.revenue;
    // Counts apart from the one-cent sum, so a single impression can pass both. A stored 0.048
    // plus 0.004 sends 0.052 in both events below.
    if (sum5 > AnalyticsConstants::FiveCents) {
        SendAdsEvent(EventNames::AdImpression5CentMonetization, impression, sum5);
        SendTotalMonetizationEventVariant(EventNames::TotalMonetization5Cent, MakeValueParam(sum5));
        sum5 = 0;
    }
    _preferences.SetDouble(fiveCentsKey, sum5);
}

void AnalyticsForUa::SendTotalMonetizationEventVariant(std::string_view eventName, const EventParameter& valueParameter)
{
    _analytics.SendEvent(eventName, true, {CurrencyParam(), valueParameter});
}

} // namespace Orvane::Analytics
