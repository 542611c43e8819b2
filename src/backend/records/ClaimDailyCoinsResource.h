#pragma once

#include <string>

#include "src/backend/records/RecordList.h"
#include "src/backend/records/SubscriptionResource.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The answer of a coins subscription's daily claim; both amounts come as text.
struct ClaimDailyCoinsResource {
    std::string coinsAdded;
    std::string balances;
    ValueList<SubscriptionResource> subscriptions;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ClaimDailyCoinsResource::coinsAdded, "coins_added"),
                            Json::Field(&ClaimDailyCoinsResource::balances, "balances"),
                            Json::Field(&ClaimDailyCoinsResource::subscriptions, "subscriptions"));
    }
};

} // namespace Orvane::Protocol
