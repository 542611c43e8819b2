#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "src/screens/tabs/ITabFocusEventsListener.h"

namespace Platform {
class ScrollRect;
}

namespace Orvane::Discovery {

// Base of the main screen's four panels: told when it is the tab the user sees, and scrolled to
// its top when its tab button is tapped again.
class MainScreenTab : public Platform::Component, public ITabFocusEventsListener {
public:
    static constexpr float ScrollAnimationTime = 0.1f;
    static constexpr std::string_view LogChannel = "MainScreenTab";

    void OnTabFocusEnter() override { }
    void OnTabFocusLeave() override { }
    virtual void ScrollToTop() = 0;
    // The panel's own sub-tab, as the screen's analytics id names it.
    virtual int SelectedTabIndex() const { return 0; }

protected:
    // Moves the view to `position` (1 is the top); the move dies with the view.
    static void AnimateScrollRect(Platform::ScrollRect* scrollRect, float position);
};

// A panel whose content comes with a later part of the app: it shows its first view only.
class InertMainScreenTab final : public MainScreenTab {
public:
    void ScrollToTop() override { }
};

} // namespace Orvane::Discovery
