#include "src/commerce/premium/PremiumPriceTexts.h"

#include <cmath>
#include <cstdio>

namespace Orvane::Commerce {

std::string PremiumPriceTexts::WeeklyShareOfYearly(double yearlyPrice, const std::string& currencySymbol)
{
    const double weekly = yearlyPrice * 7 / 365;
    if (!std::isfinite(weekly))
        return currencySymbol;
    // snprintf's "%.2f" always writes a point in the "C" locale the app runs in.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", weekly);
    return text + currencySymbol;
}

} // namespace Orvane::Commerce
