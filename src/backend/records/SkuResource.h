/*
 * Describes a product that may grant coins, ad pass tokens or a recurring amount, using one record
 * for the different kinds.
 */
#pragma once

#include <optional>
#include <string>

#include "src/backend/records/IdResource.h"

namespace Orvane::Protocol {

// The server's description of one store product.
struct SkuResource : IdResource {
    std::string productId;
    std::string type;
    // The amounts and `ttl` are optional so that a product lacking one is not read as granting 0.
    std::optional<int> coinsAmount;
    std::optional<int> ttl;
    std::optional<int> dailyCoins;
    std::optional<int> monthlyCoins;
    std::optional<int> adPassTokensAmount;

    static constexpr auto JsonFields()
    {
        // The "id" member comes from the base record and is not repeated here.
        return Json::Extends<IdResource>(
            Json::Field(&SkuResource::productId, "product_id"), Json::Field(&SkuResource::type, "type"),
            Json::Field(&SkuResource::coinsAmount, "coins_amount"), Json::Field(&SkuResource::ttl, "ttl"),
            Json::Field(&SkuResource::dailyCoins, "daily_coins"),
            Json::Field(&SkuResource::monthlyCoins, "monthly_coins"),
            Json::Field(&SkuResource::adPassTokensAmount, "ad_pass_tokens_amount"));
    }
};

} // namespace Orvane::Protocol
