/*
 * Spells out texts a SKU's type can be compared with, as compile-time string views that need no
 * instance. Matching against them is exact and case-sensitive.
 */
#pragma once

#include <string_view>

namespace Orvane::Protocol {

// The texts of SkuResource::type.
struct SkuType {
    static constexpr std::string_view Coins = "coins";
    static constexpr std::string_view PremiumSubscription = "premium_subscription";
    static constexpr std::string_view CoinsSubscription = "coins_subscription";
    static constexpr std::string_view AdPassTokens = "ad_pass_tokens";
    static constexpr std::string_view UgmcVipSubscription = "ugmc_vip_subscription";
};

} // namespace Orvane::Protocol
