#pragma once

#include <map>
#include <memory>
#include <string>

#include "src/backend/records/IBalancesProvider.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/SkuResource.h"
#include "src/backend/records/SubscriptionResource.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// What the confirmations of a rewarded ad and of a validated purchase have in common.
struct CommerceStatusResource : IBalancesProvider {
    std::shared_ptr<SkuResource> sku;
    bool hasSubscription = false;
    // Superseded by `balances`; still read, nothing rests on them.
    int balance = 0;
    int adPassBalance = 0;
    std::map<std::string, int> balances;
    ValueList<SubscriptionResource> subscriptions;

    const std::map<std::string, int>& Balances() const override { return balances; }

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&CommerceStatusResource::sku, "sku"),
                            Json::Field(&CommerceStatusResource::hasSubscription, "has_subscription"),
                            Json::Field(&CommerceStatusResource::balance, "balance"),
                            Json::Field(&CommerceStatusResource::adPassBalance, "ad_pass_balance"),
                            Json::Field(&CommerceStatusResource::balances, "balances"),
                            Json::Field(&CommerceStatusResource::subscriptions, "subscriptions"));
    }
};

} // namespace Orvane::Protocol
