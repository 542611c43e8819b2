/*
 * Offers the subscription kinds as separate constants and as one array for loops.
 */
#pragma once

#include <array>
#include <string_view>

namespace Orvane::Protocol {

// The texts of SubscriptionResource::type.
struct SubscriptionType {
    static constexpr std::string_view Premium = "premium";
    static constexpr std::string_view Coins = "coins";
    static constexpr std::string_view UgmcVip = "ugmc_vip";
    // The size is written out, so a new kind needs both an entry and a larger number.
    static constexpr std::array<std::string_view, 3> All{Premium, Coins, UgmcVip};
};

} // namespace Orvane::Protocol
