#pragma once

#include <string>

namespace Orvane::Commerce {

// How a plan's price is written.
struct PremiumPriceTexts {
    // A yearly price as its weekly share: price × 7 / 365 with two decimals and a point, then
    // the currency symbol, so 29.99 shows "0.58" and the symbol.
    static std::string WeeklyShareOfYearly(double yearlyPrice, const std::string& currencySymbol);
};

} // namespace Orvane::Commerce
