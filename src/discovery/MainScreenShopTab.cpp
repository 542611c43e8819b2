/*
 * Builds the shop's tabs inside the main screen and keeps the currency counters passive there.
 * Inject resolves the services, Start turns the views given by SetViews into initialised tabs and
 * hooks up the logo, and ScrollToTop then works on the tab the selector reports. Start leaves
 * early without tabs or a main screen, and in that case the logo stays unsubscribed.
 */
#include "src/discovery/MainScreenShopTab.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/shop/StoreTab.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/MainScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/tabs/TabSelector.h"

namespace Orvane::Discovery {

void MainScreenShopTab::Inject(Platform::Container& container)
{
    _screenManager = container.TryResolve<ScreenManager>();
    _countersManager = container.TryResolve<Commerce::ICountersManager>();
    _factory = Commerce::ItemFactory::CreateDefault(container);
}

void MainScreenShopTab::Start()
{
    if (_views.tabs.empty()) {
        Vessik::LogError("Nothing to initialize in store Screen", LogChannel);
        return;
    }
    MainScreen* mainScreen = _screenManager != nullptr ? _screenManager->FindScreen<MainScreen>() : nullptr;
    if (mainScreen == nullptr)
        return;
    // Disabled entries are skipped but failed ones are kept as null, so positions count the
    // enabled entries: with the second of three disabled, the third lands at index 1.
    for (const Commerce::StoreTabData& data : _views.tabs)
        if (!data.isDisabled)
            _tabs.push_back(data.tab != nullptr && _factory ? data.tab->Init(*_factory, data.tabId, *mainScreen)
                                                            : nullptr);
    // Never withdrawn: over the main screen the counters never open the shop.
    if (_countersManager != nullptr)
        _countersManager->RequestInteractivity(Commerce::CurrencyType::Coins, *mainScreen,
                                               Commerce::CounterInteractivity::BlockAll);
    if (_logoButton != nullptr)
        _logo = _logoButton->onClick.Subscribe([this] { ScrollToTop(); });
}

void MainScreenShopTab::OnDestroy()
{
    // The subscription's callback captures this, so it must end before the object does.
    _logo.Reset();
}

int MainScreenShopTab::SelectedTabIndex() const
{
    return _views.selector != nullptr ? _views.selector->SelectedTabIndex() : 0;
}

void MainScreenShopTab::ScrollToTop()
{
    const int index = SelectedTabIndex();
    // The list is empty until Start has filled it and may hold nulls, so both are checked before
    // the tab is used.
    if (index < 0 || static_cast<std::size_t>(index) >= _tabs.size() || _tabs[index] == nullptr)
        return;
    if (Platform::ScrollRect* scroll = _tabs[index]->ScrollRect())
        AnimateScrollRect(scroll, 1);
}

} // namespace Orvane::Discovery
