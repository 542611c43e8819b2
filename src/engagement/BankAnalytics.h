#pragma once

#include <string>

namespace Orvane::Config {
class GameBalanceController;
}

namespace Orvane::Analytics {

class AnalyticsForUa;
class IAnalyticsController;

// The monetization events of a store purchase, priced from the products configuration.
class BankAnalytics {
public:
    BankAnalytics(IAnalyticsController& analytics, Config::GameBalanceController& gameBalanceController,
                  AnalyticsForUa& analyticsForUa);

    void SendAnalyticsForUaPurchase(const std::string& sku, bool isSubscription = false);

private:
    IAnalyticsController& _analytics;
    Config::GameBalanceController& _gameBalanceController;
    AnalyticsForUa& _analyticsForUa;
};

} // namespace Orvane::Analytics
