#pragma once

#include <string_view>

#include "src/commerce/CurrencyType.h"
#include "src/screens/BaseScreen.h"

namespace Orvane::Commerce {

// The screen shown when the reader has too few coins for what they tapped.
class IRunOutScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "RunOutScreen";

    // `price` is the amount that was needed; `isAvailableWithPremium` whether the item also
    // comes with the premium subscription.
    virtual void Init(CurrencyType currencyType, int price, PurchasedItemType purchasedItemType,
                      bool isAvailableWithPremium) = 0;
};

} // namespace Orvane::Commerce
