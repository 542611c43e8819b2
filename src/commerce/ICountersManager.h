#pragma once

#include "src/commerce/CurrencyType.h"

namespace Orvane::Commerce {

// The coin counters on screen, as the wallet and the unlocks drive them.
class ICountersManager {
public:
    virtual ~ICountersManager() = default;

    // Shows the currency's current figure, counting up or down to it when animated.
    virtual void UpdateDisplayValue(CurrencyType currencyType, bool animateCounterValue) = 0;
    // The main counter comes to the front while the spent amount counts down.
    virtual void AnimateSpend(CurrencyType currencyType) = 0;
};

} // namespace Orvane::Commerce
