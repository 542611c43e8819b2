/*
 * Stateless helpers that turn the stages of a store purchase into analytics events on a controller
 * supplied by the caller.
 */
#pragma once

#include "src/engagement/EventParameter.h"

#include <string_view>
#include <vector>

namespace Orvane::Analytics {

class IAnalyticsController;

// The purchase-funnel events of the store, the bank and payment validation; each goes to both
// services with the common parameters.
class BankAnalyticsControllerExtensions final {
public:
    // Every member is static, so creating an instance is ruled out.
    BankAnalyticsControllerExtensions() = delete;

    static void SendPurchaseInitiatedEvent(IAnalyticsController& analytics, std::string_view sku,
                                           std::string_view screenId, double revenueInUsd);
    static void SendPurchaseCancelEvent(IAnalyticsController& analytics, std::string_view sku);
    static void SendPurchaseFailedEvent(IAnalyticsController& analytics, std::string_view sku);
    // Also triggers the acquisition report for the sku; isSubscription matters to that report only
    // and does not appear among this event's parameters.
    static void SendPurchaseMoneySpent(IAnalyticsController& analytics, std::string_view sku,
                                       std::string_view transactionId, double revenueInUsd,
                                       bool isSubscription = false);
    static void SendPurchaseReceivedEvent(IAnalyticsController& analytics, std::string_view sku,
                                          std::string_view transactionId, double revenueInUsd);
    // Adds sku, transaction id and revenue to the end of the list, leaving earlier entries in
    // place.
    static void AppendParams(std::vector<EventParameter>& parameters, std::string_view sku,
                             std::string_view transactionId, double revenueInUsd);
};

} // namespace Orvane::Analytics
