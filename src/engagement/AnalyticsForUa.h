#pragma once

#include "src/engagement/AdImpressionData.h"
#include "src/engagement/EventParameter.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Orvane::StorageSystem {
class AppPreferences;
}

namespace Orvane::Analytics {

class AppsFlyerAnalytics;
class IAnalyticsController;

// One event per paid rewarded-ad impression, and the accumulated-revenue events each time the
// impressions' sum passes one cent or five cents. The sums are the device's, kept across runs.
class AnalyticsForUa {
public:
    AnalyticsForUa(IAnalyticsController& analytics, StorageSystem::AppPreferences& preferences,
                   std::function<AppsFlyerAnalytics*()> appsFlyerAnalytics);

    void OnImpressionDataReadyEvent(const std::shared_ptr<const AdImpressionData>& impression);
    void SendTotalMonetizationEventVariant(std::string_view eventName, const EventParameter& valueParameter);

    static const EventParameter& CurrencyParam();
    static EventParameter MakeValueParam(double value);

private:
    void SendAdsEvent(std::string_view eventName, const AdImpressionData& impression, double revenue);
    void CheckIfRevenueAccumulatedAndSendEvent(const AdImpressionData& impression);

    IAnalyticsController& _analytics;
    StorageSystem::AppPreferences& _preferences;
    std::function<AppsFlyerAnalytics*()> _appsFlyerAnalytics;
};

} // namespace Orvane::Analytics
