#pragma once

namespace Orvane::Discovery {

// The root screen's tab bar as the small buttons see it.
class IMainScreenTabs {
public:
    // The main screen's tabs, in the order of its tab bar.
    enum class Tab { MyLibrary = 0, Toons = 1, Home = 2, Shop = 3 };

    virtual ~IMainScreenTabs() = default;

    // Selects the tab with animation.
    virtual void SetSelectedTab(Tab tab) = 0;
    virtual Tab SelectedTab() const = 0;
};

} // namespace Orvane::Discovery
