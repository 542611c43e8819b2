/*
 * Runs the full-screen shop: injection builds the item factory, and Start wires the back button
 * and hands the factory to the enabled tabs. SetViews must come before Start, which reads the
 * button and the tab list. Tab changes go to the tab selector and do nothing without one.
 */
#include "src/commerce/shop/ShopScreen.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/shop/StoreTab.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/tabs/TabSelector.h"

namespace Orvane::Commerce {

void ShopScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _countersManager = container.TryResolve<ICountersManager>();
    _factory = ItemFactory::CreateDefault(container);
}

void ShopScreen::Awake()
{
    BaseScreen::Awake();
    SetAnalyticsScreenId(std::string(ScreenId));
}

void ShopScreen::Start()
{
    BaseScreen::Start();
    if (_backButton != nullptr)
        _back = _backButton->onClick.Subscribe([this] { CloseScreen(false); });
    // The back button is wired before this check, so a shop without tabs can still be closed.
    if (_tabsData.empty()) {
        Vessik::LogError("Nothing to initialize in ShopScreen", LogChannel);
        return;
    }
    if (_countersManager != nullptr)
        _countersManager->RequestInteractivity(CurrencyType::Coins, *this, CounterInteractivity::BlockAll);
    // A disabled tab adds no entry, while an enabled one without a tab object adds null, so
    // indexes in _tabs can differ from those in _tabsData.
    for (const StoreTabData& data : _tabsData)
        if (!data.isDisabled)
            _tabs.push_back(data.tab != nullptr && _factory ? data.tab->Init(*_factory, data.tabId, *this) : nullptr);
}

void ShopScreen::OnDestroy()
{
    _back.Reset();
    BaseScreen::OnDestroy();
}

int ShopScreen::SelectedTab() const
{
    return _tabSelector != nullptr ? _tabSelector->SelectedTabIndex() : 0;
}

void ShopScreen::SetSelectedTab(int index)
{
    if (_tabSelector != nullptr)
        _tabSelector->SelectTab(index, true);
}

void ShopScreen::SelectTab(StoreTabId tabId, bool animate)
{
    // The enum value doubles as the selector index, matching the order in which BuildStoreTabs
    // creates the tabs.
    if (_tabSelector != nullptr)
        _tabSelector->SelectTab(static_cast<int>(tabId), animate);
}

} // namespace Orvane::Commerce
