#pragma once

#include "platform/runtime/Event.h"
#include "src/commerce/CurrencyType.h"

namespace Orvane::Commerce {

// The wallet: the server's balances and the gate every spend passes before it is asked for.
class ICurrenciesManager {
public:
    virtual ~ICurrenciesManager() = default;

    virtual int GetAmount(CurrencyType currencyType) const = 0;
    // True when the spend may go ahead; false after the sign-in prompt or the run-out screen was
    // shown (or, for ad-pass tokens, silently).
    virtual bool IsNeedShowRunOutOrLogIn(CurrencyType currencyType, int spendAmount, bool isAvailableWithPremium,
                                         bool isNeedAnimatedSpend, PurchasedItemType purchasedItemType) = 0;

    virtual Platform::Event<CurrencyType>& OnCurrencyAmountChanged() = 0;
    virtual Platform::Event<CurrencyType, int>& OnSpendCurrency() = 0;
};

} // namespace Orvane::Commerce
