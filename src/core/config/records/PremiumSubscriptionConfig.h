/*
 * Holds the weekly and yearly premium plans, each as a store SKU with a badge id, plus one display
 * switch. SubscriptionData is nested as a JSON object under each plan's key.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>

namespace Orvane {

// One premium plan: its store product and badge.
struct SubscriptionData {
    std::string sku{};
    std::string badgeId{};

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&SubscriptionData::sku, "sku"),
                            Json::Field(&SubscriptionData::badgeId, "badgeId"));
    }
};

// The premium plans offered.
struct PremiumSubscriptionConfig final : public Config::ConfigRecord<PremiumSubscriptionConfig> {
    // The plans are separate members, not a list, so another plan needs its own field and its own
    // entry in JsonFields.
    SubscriptionData weeklySubscription{};
    SubscriptionData yearlySubscription{};
    bool showFakeUsers = false;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&PremiumSubscriptionConfig::weeklySubscription, "weeklySubscription"),
            Json::Field(&PremiumSubscriptionConfig::yearlySubscription, "yearlySubscription"),
            Json::Field(&PremiumSubscriptionConfig::showFakeUsers, "showFakeUsers"));
    }
};

} // namespace Orvane
