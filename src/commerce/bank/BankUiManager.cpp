/*
 * Watches the bank's status, the screen stack and the main screen's shop tab, and runs the same
 * check on each change. If the bank has failed while a store screen is showing, the check closes
 * the store screens, moves the main screen off its shop tab and explains the reason in a popup.
 * The main screen is remembered from when it is found until it closes.
 */
#include "src/commerce/bank/BankUiManager.h"

#include "src/commerce/IMainScreenShopTab.h"
#include "src/commerce/IRunOutScreen.h"
#include "src/commerce/IShopScreen.h"
#include "src/commerce/bank/BankController.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/discovery/IMainScreenTabs.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UniversalPopupHelper.h"

namespace Orvane::Commerce {

void BankUiManager::Initialize()
{
    _subscriptions.push_back(
        _d.bankController.OnStatusChanged().Subscribe([this](BankController::StatusType) { CheckClose(); }));
    _subscriptions.push_back(_d.screenManager.OnScreensStackChanged().Subscribe([this] { CheckMainScreen(); }));
    _subscriptions.push_back(_d.screenManager.OnScreensStackChanged().Subscribe([this] { CheckClose(); }));
    // The main screen may already be open, in which case no stack change would announce it.
    CheckMainScreen();
}

void BankUiManager::CheckMainScreen()
{
    if (_mainScreen != nullptr)
        return;
    auto* main = _d.screenManager.FindScreen<IMainScreen>();
    auto* screen = dynamic_cast<BaseScreen*>(main);
    if (screen == nullptr)
        return;
    _mainScreen = screen;
    _mainScreenClose = screen->OnClose().Subscribe([this] { ForgetMainScreen(); });
    if (auto* withShop = dynamic_cast<IMainScreenWithShopTab*>(screen))
        if (IMainScreenShopTab* shopTab = withShop->ShopTab())
            _shopTabFocus = shopTab->OnTabFocus().Subscribe([this] { CheckClose(); });
}

void BankUiManager::ForgetMainScreen()
{
    // The pointer is not owned, so it must be dropped on close; that also lets CheckMainScreen
    // pick up the next main screen.
    _mainScreen = nullptr;
    _shopTabFocus.Reset();
    _mainScreenClose.Reset();
}

bool BankUiManager::IsAnyBankUiOpened() const
{
    // dynamic_cast turns a null pointer into null, so having no main screen simply means no shop
    // tab.
    if (auto* tabs = dynamic_cast<Discovery::IMainScreenTabs*>(_mainScreen);
        tabs != nullptr && tabs->SelectedTab() == Discovery::IMainScreenTabs::Tab::Shop)
        return true;
    BaseScreen* top = _d.screenManager.GetTopScreen();
    return dynamic_cast<IShopScreen*>(top) != nullptr || dynamic_cast<IRunOutScreen*>(top) != nullptr;
}

void BankUiManager::CheckClose()
{
    // Checked before anything is closed, so a failed bank raises no popup when the player is not
    // in the store.
    if (_d.bankController.Status() != BankController::StatusType::Failed || !IsAnyBankUiOpened())
        return;
    // Both screens are looked up by type, not just the top one, so each is closed if found.
    if (auto* shop = dynamic_cast<BaseScreen*>(_d.screenManager.FindScreen<IShopScreen>()))
        shop->CloseScreen();
    if (auto* runOut = _d.screenManager.FindScreen<IRunOutScreen>())
        runOut->CloseScreen();
    if (auto* tabs = dynamic_cast<Discovery::IMainScreenTabs*>(_mainScreen);
        tabs != nullptr && tabs->SelectedTab() == Discovery::IMainScreenTabs::Tab::Shop)
        tabs->SetSelectedTab(Discovery::IMainScreenTabs::Tab::Home);
    // With an active connection the failure is put down to the store login, otherwise to the
    // network.
    if (_d.internetConnectionCheckManager.ConnectionState() == InternetConnectionState::Active)
        _d.universalPopupHelper.ShowStoreLoginRequiredPopup();
    else
        _d.universalPopupHelper.ShowNoConnectionPopup();
}

} // namespace Orvane::Commerce
