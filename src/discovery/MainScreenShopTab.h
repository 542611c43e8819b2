/*
 * Declares the shop panel, which is driven in a fixed order: views and services first, then Start,
 * which fills the tab list that scrolling and BuiltTabs read. It also passes the main screen's
 * focus callback on as an event for outside listeners.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/commerce/IMainScreenShopTab.h"
#include "src/commerce/shop/ShopScreen.h"
#include "src/discovery/MainScreenTab.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class Button;
}

namespace Orvane {
class ScreenManager;
}

namespace Orvane::Commerce {
class ICountersManager;
class StoreTab;
} // namespace Orvane::Commerce

namespace Orvane::Discovery {

// The main screen's shop: the store's tabs inside the main screen, its counters blocked.
class MainScreenShopTab final : public MainScreenTab, public Commerce::IMainScreenShopTab {
public:
    static constexpr std::string_view LogChannel = "MainScreenShopTab";

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;
    void OnTabFocusEnter() override { _onTabFocus.Invoke(); }
    void ScrollToTop() override;
    int SelectedTabIndex() const override;

    Platform::Event<>& OnTabFocus() override { return _onTabFocus; }
    // Empty until Start succeeds; an entry is null where an enabled tab had no component or no
    // factory was available.
    const std::vector<Commerce::StoreTab*>& BuiltTabs() const { return _tabs; }

    // Must run before Start, which reads both values once and does not look at them again.
    void SetViews(Platform::Button* logoButton, Commerce::StoreTabsViews tabs)
    {
        _logoButton = logoButton;
        _views = std::move(tabs);
    }

private:
    Platform::Button* _logoButton = nullptr;
    Commerce::StoreTabsViews _views;
    ScreenManager* _screenManager = nullptr;
    Commerce::ICountersManager* _countersManager = nullptr;
    // Owned here because tabs receive it by reference in Init.
    std::unique_ptr<Commerce::ItemFactory> _factory;
    std::vector<Commerce::StoreTab*> _tabs;
    Platform::Event<> _onTabFocus;
    Platform::Subscription _logo;
};

} // namespace Orvane::Discovery
