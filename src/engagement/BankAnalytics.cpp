/*
 * Reports one store purchase as three events that share a single value parameter, made from the
 * configured price of the product. The first event carries the sku and the currency as well and
 * goes straight to the analytics controller; the two totals go through AnalyticsForUa.
 */
#include "src/engagement/BankAnalytics.h"

#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/engagement/AnalyticsForUa.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ParameterNames.h"

#include <vector>

namespace Orvane::Analytics {

BankAnalytics::BankAnalytics(IAnalyticsController& analytics, Config::GameBalanceController& gameBalanceController,
                             AnalyticsForUa& analyticsForUa)
    : _analytics(analytics), _gameBalanceController(gameBalanceController), _analyticsForUa(analyticsForUa)
{
}

void BankAnalytics::SendAnalyticsForUaPurchase(const std::string& sku, bool isSubscription)
{
    const auto products = _gameBalanceController.GetConfig<Bank::ProductsConfig>(FirebaseNames::ProductsConfig);
    // Without a products configuration the price falls back to 0.0 and all three events are still
    // sent.
    const double price = products ? products->GetProductPrice(sku) : 0.0;
    const EventParameter value = AnalyticsForUa::MakeValueParam(price);
    // The flag changes the name of this first event alone; a subscription and a one-off purchase
    // feed the same two totals below.
    _analytics.SendEvent(
        isSubscription ? EventNames::SubscriptionMonetization : EventNames::PurchaseMonetization,
        std::vector<EventParameter>{{ParameterNames::Sku, sku}, AnalyticsForUa::CurrencyParam(), value});
    _analyticsForUa.SendTotalMonetizationEventVariant(EventNames::TotalMonetization, value);
    _analyticsForUa.SendTotalMonetizationEventVariant(EventNames::TotalMonetization5Cent, value);
}

} // namespace Orvane::Analytics
