#pragma once

namespace Orvane::Commerce {

// The numbers a coin pack shows beside its reward.
struct StoreItemAmounts {
    // The discount box's number: the configured fake amount when set, else what the pack
    // would be without its discount (a percentage; 100 or more counts as just under 1 %).
    static int DiscountBoxAmount(int rewardAmount, float discount, int fakeDiscountAmount);
    // The discount as a badge label shows it: the whole percent, truncated.
    static int BadgeDiscount(float discount);
};

} // namespace Orvane::Commerce
