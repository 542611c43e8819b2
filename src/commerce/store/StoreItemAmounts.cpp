#include "src/commerce/store/StoreItemAmounts.h"

#include <cmath>

namespace Orvane::Commerce {

int StoreItemAmounts::DiscountBoxAmount(int rewardAmount, float discount, int fakeDiscountAmount)
{
    if (fakeDiscountAmount > 0)
        return fakeDiscountAmount;
    const double factor = discount < 100 ? 1.0 - static_cast<double>(discount) / 100.0 : 0.00999999;
    // A product that is whole up to rounding noise stays whole: 120 × 0.8 is 96, not 97.
    return static_cast<int>(std::ceil(rewardAmount * factor - 1e-9));
}

int StoreItemAmounts::BadgeDiscount(float discount)
{
    return static_cast<int>(discount);
}

} // namespace Orvane::Commerce
