/*
 * Builds the events of a store purchase and passes them to the analytics controller it is given,
 * keeping no state of its own. Initiated, cancelled and failed purchases hand their keys and
 * values directly to SendEvent. Money spent and purchase received first fill a parameter list
 * through AppendParams, so both describe a transaction in the same way.
 */
#include "src/engagement/BankAnalyticsControllerExtensions.h"

#include "src/engagement/EventNames.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ParameterNames.h"

#include <string>

namespace Orvane::Analytics {

void BankAnalyticsControllerExtensions::SendPurchaseInitiatedEvent(IAnalyticsController& analytics,
                                                                   std::string_view sku, std::string_view screenId,
                                                                   double revenueInUsd)
{
    analytics.SendEvent(EventNames::PurchaseInitiated, ParameterNames::Sku, sku, "screen_id", screenId,
                        "revenue_in_usd", revenueInUsd);
}

void BankAnalyticsControllerExtensions::SendPurchaseCancelEvent(IAnalyticsController& analytics, std::string_view sku)
{
    analytics.SendEvent(EventNames::PurchaseCancel, ParameterNames::Sku, sku);
}

void BankAnalyticsControllerExtensions::SendPurchaseFailedEvent(IAnalyticsController& analytics, std::string_view sku)
{
    analytics.SendEvent(EventNames::PurchaseFailed, ParameterNames::Sku, sku);
}

// Sends two reports in order: the event itself with its transaction, then the acquisition report,
// which gets the sku and the subscription flag but not revenueInUsd.
void BankAnalyticsControllerExtensions::SendPurchaseMoneySpent(IAnalyticsController& analytics, std::string_view sku,
                                                               std::string_view transactionId, double revenueInUsd,
                                                               bool isSubscription)
{
    std::vector<EventParameter> parameters;
    AppendParams(parameters, sku, transactionId, revenueInUsd);
    analytics.SendEvent(EventNames::PurchaseMoneySpent, parameters);
    analytics.SendAnalyticsForUAPurchase(std::string(sku), isSubscription);
}

// Takes the same transaction parameters as SendPurchaseMoneySpent but triggers no acquisition
// report.
void BankAnalyticsControllerExtensions::SendPurchaseReceivedEvent(IAnalyticsController& analytics, std::string_view sku,
                                                                  std::string_view transactionId, double revenueInUsd)
{
    std::vector<EventParameter> parameters;
    AppendParams(parameters, sku, transactionId, revenueInUsd);
    analytics.SendEvent(EventNames::PurchaseRecieved, parameters);
}

// Appends three entries behind whatever the list already holds and clears nothing, so a caller may
// put its own parameters in first. A key changed here changes for both events that use it.
void BankAnalyticsControllerExtensions::AppendParams(std::vector<EventParameter>& parameters, std::string_view sku,
                                                     std::string_view transactionId, double revenueInUsd)
{
    parameters.emplace_back(ParameterNames::Sku, sku);
    parameters.emplace_back(std::string_view("transaction_id"), transactionId);
    parameters.emplace_back(std::string_view("revenue_in_usd"), revenueInUsd);
}

} // namespace Orvane::Analytics
