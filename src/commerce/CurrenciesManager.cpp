/*
 * Reads balances from the user profile, reports coin changes and decides whether a spend may go
 * ahead. Initialize has to run before changes are noticed; from then on each profile update is
 * compared with the remembered coin balance. The gate deducts nothing: it raises events and moves
 * the counters, while the amounts stay the profile's.
 */
#include "src/commerce/CurrenciesManager.h"

#include "src/backend/identity/UserProfile.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/IRunOutScreen.h"
#include "src/community/ILoginController.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/IScreenManager.h"

#include <string>

namespace Orvane::Commerce {

CurrenciesManager::CurrenciesManager(Login::UserProfile& userProfile, ICountersManager& countersManager,
                                     IScreenManager& screenManager, Login::ILoginController& loginController)
    : _userProfile(userProfile), _countersManager(countersManager), _screenManager(screenManager),
      _loginController(loginController)
{
}

void CurrenciesManager::Initialize()
{
    // Recorded before subscribing, so the first update is compared with the real starting balance
    // and not with 0.
    _coins = _userProfile.Balance();
    _balanceUpdated = _userProfile.OnBalanceUpdated().Subscribe([this] { OnBalanceUpdated(); });
}

int CurrenciesManager::GetAmount(CurrencyType currencyType) const
{
    switch (currencyType) {
    case CurrencyType::Coins:
        return _userProfile.Balance();
    case CurrencyType::AdPass:
        return _userProfile.AdPassBalance();
    }
    return 0;
}

void CurrenciesManager::OnBalanceUpdated()
{
    const int coins = _userProfile.Balance();
    if (coins == _coins)
        return;
    // Stored before anyone is told, so an update raised from inside a handler with the same
    // balance ends at the comparison above.
    _coins = coins;
    _onCurrencyAmountChanged.Invoke(CurrencyType::Coins);
    _countersManager.UpdateDisplayValue(CurrencyType::Coins, false);
}

// True lets the spend go on; false stops it. The login check comes first, so a user who must sign
// in never sees the run-out screen. A spend equal to the balance passes: with 50 coins, 50 goes
// through and 51 does not.
bool CurrenciesManager::IsNeedShowRunOutOrLogIn(CurrencyType currencyType, int spendAmount, bool isAvailableWithPremium,
                                                bool isNeedAnimatedSpend, PurchasedItemType purchasedItemType)
{
    if (_loginController.IsCurrencySpendLoginNeed(currencyType)) {
        _loginController.ShowLogInPopup(nullptr, "", "");
        return false;
    }
    if (GetAmount(currencyType) < spendAmount) {
        // Short ad-pass tokens have no screen of their own: the unlock popup offers the ads.
        if (currencyType == CurrencyType::Coins)
            ShowRunOutScreen(spendAmount, purchasedItemType, isAvailableWithPremium);
        return false;
    }

    _onCurrencyAmountChanged.Invoke(currencyType);
    _onSpendCurrency.Invoke(currencyType, spendAmount);
    if (currencyType == CurrencyType::AdPass)
        return true;
    // The counters cannot yet hold back a figure, so the animated form only plays the spend;
    // the count follows once the back end's new balance is applied.
    if (isNeedAnimatedSpend)
        _countersManager.AnimateSpend(CurrencyType::Coins);
    else
        _countersManager.UpdateDisplayValue(CurrencyType::Coins, true);
    return true;
}

void CurrenciesManager::ShowRunOutScreen(int spendAmount, PurchasedItemType purchasedItemType,
                                         bool isAvailableWithPremium)
{
    // The cast also yields null when the created screen is of another type, so both failures end
    // in the log below.
    auto* screen = dynamic_cast<IRunOutScreen*>(_screenManager.CreateScreen(IRunOutScreen::ScreenType));
    if (!screen) {
        Vessik::LogError("Unable to open the run-out screen for a spend of " + std::to_string(spendAmount) + " coins",
                         LogChannel);
        return;
    }
    screen->Init(CurrencyType::Coins, spendAmount, purchasedItemType, isAvailableWithPremium);
}

} // namespace Orvane::Commerce
