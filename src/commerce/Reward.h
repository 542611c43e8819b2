#pragma once

#include "src/commerce/CurrencyType.h"

namespace Orvane::Commerce {

// What a product gives: an amount of one currency, once or every day or month.
struct Reward {
    enum class Period { Once = 0, Daily = 1, Monthly = 2 };

    CurrencyType currency = CurrencyType::Coins;
    int amount = 0;
    Period period = Period::Once;

    bool operator==(const Reward&) const = default;
};

} // namespace Orvane::Commerce
