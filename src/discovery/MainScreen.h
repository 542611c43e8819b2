#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/discovery/IMainScreenTabs.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/tabs/TabFocusEventsDispatcher.h"

namespace Orvane {
class TabSelector;
}

namespace Orvane::Discovery {

class IToonsTabFilters;
class MainScreenTab;
class MyLibraryTab;

// The root screen of the regular stack: the tab bar with my library, the catalogue, the home
// feed and the shop. It tells the panels when they are seen, scrolls the current one to its top
// when its button is tapped again, turns the back key into "go home", and reports the tab and
// sub-tab the reader sees.
class MainScreen final : public BaseScreen, public IMainScreen, public IMainScreenTabs {
public:
    static constexpr std::string_view ScreenType = "MainScreen";
    static constexpr std::string_view TemplatePath = "Screens/MainScreen";
    static constexpr std::string_view LogChannel = "MainScreen";

    // Template settings.
    void SetParts(TabSelector* tabSelector, MyLibraryTab* myLibraryTab, MainScreenTab* toonsTab, MainScreenTab* homeTab,
                  MainScreenTab* shopTab)
    {
        _tabSelector = tabSelector;
        _myLibraryTab = myLibraryTab;
        _toonsTab = toonsTab;
        _homeTab = homeTab;
        _shopTab = shopTab;
    }

    bool DisableObjectOnSleep() const override { return false; }
    bool CanBeClosedByDeepLink() const override { return false; }
    std::string AnalyticsScreenId() const override { return GetCurrentTabAnalyticsId().value_or(""); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void OnBackButtonPressed() override;
    void OnScreenFocusEnter() override;
    void OnScreenFocusLeave() override;

    Tab SelectedTab() const override;
    void SetSelectedTab(Tab tab) override { SelectTab(tab, true); }
    void SelectTab(Tab tab, bool isAnimate);
    void SelectHomeTab() { SelectTab(Tab::Home, true); }
    void ScrollToTop();
    std::optional<std::string> GetCurrentTabAnalyticsId() const;

    MyLibraryTab* GetMyLibraryTab() const { return _myLibraryTab; }
    MainScreenTab* ToonsTab() const { return _toonsTab; }
    MainScreenTab* HomeTab() const { return _homeTab; }
    MainScreenTab* ShopTab() const { return _shopTab; }
    // The catalogue as the home feed's blocks steer it; null while the panel is not the catalogue.
    IToonsTabFilters* GetToonsTabFilters() const;
    TabSelector* Selector() const { return _tabSelector; }

protected:
    void SendScreenOpenBaseEvent() override;

private:
    MainScreenTab* TabAt(int index) const;
    bool IsTopScreen() const;

    TabSelector* _tabSelector = nullptr;
    MyLibraryTab* _myLibraryTab = nullptr;
    MainScreenTab* _toonsTab = nullptr;
    MainScreenTab* _homeTab = nullptr;
    MainScreenTab* _shopTab = nullptr;
    std::array<MainScreenTab*, 4> _tabs{};
    std::unique_ptr<TabFocusEventsDispatcher> _tabFocusEventsDispatcher;
    bool _isTabsInitialized = false;
    Platform::Subscription _mainTabChanged;
    Platform::Subscription _libraryTabChanged;
    Platform::Subscription _homeTabChanged;
    Platform::Subscription _alreadySelectedClick;
};

} // namespace Orvane::Discovery
