#pragma once

#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/commerce/ICurrenciesManager.h"

#include <string_view>

namespace Orvane {
class IScreenManager;
}

namespace Orvane::Login {
class ILoginController;
class UserProfile;
} // namespace Orvane::Login

namespace Orvane::Commerce {

class ICountersManager;

// The wallet: always the server's balances as the user profile holds them, and the gate that
// every coin or ad-pass spend passes before the back end is asked.
class CurrenciesManager final : public ICurrenciesManager, public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "CurrenciesManager";

    CurrenciesManager(Login::UserProfile& userProfile, ICountersManager& countersManager, IScreenManager& screenManager,
                      Login::ILoginController& loginController);

    void Initialize() override;

    int GetAmount(CurrencyType currencyType) const override;
    bool IsNeedShowRunOutOrLogIn(CurrencyType currencyType, int spendAmount, bool isAvailableWithPremium,
                                 bool isNeedAnimatedSpend, PurchasedItemType purchasedItemType) override;

    Platform::Event<CurrencyType>& OnCurrencyAmountChanged() override { return _onCurrencyAmountChanged; }
    Platform::Event<CurrencyType, int>& OnSpendCurrency() override { return _onSpendCurrency; }

private:
    void OnBalanceUpdated();
    void ShowRunOutScreen(int spendAmount, PurchasedItemType purchasedItemType, bool isAvailableWithPremium);

    Login::UserProfile& _userProfile;
    ICountersManager& _countersManager;
    IScreenManager& _screenManager;
    Login::ILoginController& _loginController;
    // The coin balance seen at the last balance update.
    int _coins = 0;
    Platform::Event<CurrencyType> _onCurrencyAmountChanged;
    Platform::Event<CurrencyType, int> _onSpendCurrency;
    Platform::Subscription _balanceUpdated;
};

} // namespace Orvane::Commerce
