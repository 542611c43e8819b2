/*
 * Declares a panel that owns the focus dispatcher and the click subscriptions of the home strip
 * but borrows the selector, category tabs and logo button through raw pointers. Tab values double
 * as strip indices and as positions in the tab array, so SelectedTab, SetSelectedTab and Category
 * all depend on one order.
 */
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/discovery/MainScreenTab.h"
#include "src/screens/tabs/TabFocusEventsDispatcher.h"

namespace Platform {
class Button;
}
namespace Orvane {
class TabSelector;
}
namespace Orvane::Config {
class GameBalanceController;
}

namespace Orvane::Discovery {

class HomeTabCategoryTab;

// The home panel of the main screen: five category feeds (all, shows, audio, comics, novels)
// under their own strip, each assembled from the configured blocks.
class HomeTab final : public MainScreenTab {
public:
    static constexpr std::string_view LogChannel = "HomeTab";
    static constexpr std::string_view ConfigKey = "home_tab_config";
    static constexpr std::string_view TabSelectorId = "MainScreenHomeTab";

    // The numbers index _tabs, the strip and the config list in Start, so a new or moved entry has
    // to change in all of them.
    enum class Tab { All = 0, Shows = 1, Audio = 2, Toons = 3, Novels = 4 };

    void SetParts(TabSelector* tabSelector, std::array<HomeTabCategoryTab*, 5> tabs, Platform::Button* logoButton)
    {
        _tabSelector = tabSelector;
        _tabs = tabs;
        _logoButton = logoButton;
    }

    // Must run before Start: the click is subscribed there, and replacing the pointer later moves
    // no subscription.
    void SetLogoButton(Platform::Button* logoButton) { _logoButton = logoButton; }

    void Inject(Platform::Container& container) override;
    void Construct(Config::GameBalanceController* gameBalanceController)
    {
        _gameBalanceController = gameBalanceController;
    }
    void Start() override;
    void OnDestroy() override;

    Tab SelectedTab() const;
    void SetSelectedTab(Tab tab);
    int SelectedTabIndex() const override { return static_cast<int>(SelectedTab()); }
    Platform::Event<>* OnSelectedTabChanged();

    void ScrollToTop() override;
    void OnTabFocusEnter() override;
    void OnTabFocusLeave() override;

    // Null when no category was set for the slot; the index is not checked, so the tab has to be a
    // named enum value.
    HomeTabCategoryTab* Category(Tab tab) const { return _tabs[static_cast<std::size_t>(tab)]; }
    TabSelector* Selector() const { return _tabSelector; }

private:
    Config::GameBalanceController* _gameBalanceController = nullptr;
    TabSelector* _tabSelector = nullptr;
    std::array<HomeTabCategoryTab*, 5> _tabs{};
    Platform::Button* _logoButton = nullptr;
    std::unique_ptr<TabFocusEventsDispatcher> _tabFocusEventsDispatcher;
    // Kept even while there is no dispatcher, so that Start can pass on focus gained earlier.
    bool _hasFocus = false;
    Platform::Subscription _alreadySelectedClick;
    Platform::Subscription _logoClick;
};

} // namespace Orvane::Discovery
