#pragma once

namespace Orvane::Discovery {

// The main screen's tabs, in the order of its tab bar.
enum class MainScreenTab { MyLibrary = 0, Toons = 1, Home = 2, Shop = 3 };

// The root screen's tab bar as the small buttons see it.
class IMainScreenTabs {
public:
    virtual ~IMainScreenTabs() = default;

    // Selects the tab with animation.
    virtual void SetSelectedTab(MainScreenTab tab) = 0;
    virtual MainScreenTab SelectedTab() const = 0;
};

} // namespace Orvane::Discovery
