#pragma once

#include <cstdint>

namespace Orvane::Commerce {

// The wallet's currencies; only coins have counters on screen.
enum class CurrencyType : std::int32_t {
    Coins = 0,
    AdPass = 1,
};

// What a spend pays for, passed on to the run-out screen.
enum class PurchasedItemType : std::int32_t {
    Unknown = 0,
    Episode = 1,
    FullToon = 2,
};

} // namespace Orvane::Commerce
