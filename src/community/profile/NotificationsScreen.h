/*
 * Declares a screen that borrows a back button and a tab selector and turns the selected index
 * into an analytics id.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "src/screens/BaseScreen.h"

#include <string>
#include <string_view>

namespace Platform {
class Button;
}

namespace Orvane {

class TabSelector;

// The notifications' tabbed shell; its screen-open event names the tab shown.
class NotificationsScreen : public BaseScreen {
public:
    static constexpr std::string_view LogChannel = "NotificationsScreen";
    static constexpr std::string_view ScreenType = "NotificationsScreen";
    static constexpr std::string_view TemplatePath = "Screens/NotificationsScreen";

    // The values are tab positions: SelectedTab is cast straight to this type, so the order must
    // match the one in which BuildNotificationsScreen adds its tabs.
    enum class TabType { Events = 0, Toons = 1, Comments = 2 };

    // Either pointer may be null; OnEnable subscribes only to what is set by then.
    void SetViews(Platform::Button* backButton, TabSelector* tabSelector)
    {
        _backButton = backButton;
        _tabSelector = tabSelector;
    }

    int SelectedTab() const;
    void SetSelectedTab(int index);

    void OnEnable() override;
    void OnDisable() override;
    // Empty for a tab without an id.
    std::string AnalyticsScreenId() const override;

protected:
    void SendScreenOpenBaseEvent() override;

private:
    Platform::Button* _backButton = nullptr;
    TabSelector* _tabSelector = nullptr;
    Platform::Subscription _backClick;
    Platform::Subscription _tabChanged;
};

} // namespace Orvane
