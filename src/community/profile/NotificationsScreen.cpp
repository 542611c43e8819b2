/*
 * Reports a tabbed screen's open event under the id of the tab in view, and sends it again
 * whenever the selection changes. Both subscriptions last from OnEnable to OnDisable. The id is
 * worked out from the selected index at the moment of sending, so no copy of the tab is kept here.
 */
#include "src/community/profile/NotificationsScreen.h"

#include "platform/ui/Button.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/tabs/TabSelector.h"

namespace Orvane {

int NotificationsScreen::SelectedTab() const
{
    // Without a selector the index falls back to 0, which AnalyticsScreenId reads as Events.
    return _tabSelector != nullptr ? _tabSelector->SelectedTabIndex() : 0;
}

void NotificationsScreen::SetSelectedTab(int index)
{
    if (_tabSelector != nullptr)
        _tabSelector->SelectTab(index, true);
}

void NotificationsScreen::OnEnable()
{
    BaseScreen::OnEnable();
    if (_backButton != nullptr)
        _backClick = _backButton->onClick.Subscribe([this] { CloseScreen(false); });
    if (_tabSelector != nullptr)
        _tabChanged = _tabSelector->OnSelectedTabChanged().Subscribe([this] { SendScreenOpenBaseEvent(); });
}

void NotificationsScreen::OnDisable()
{
    BaseScreen::OnDisable();
    _backClick.Reset();
    _tabChanged.Reset();
}

std::string NotificationsScreen::AnalyticsScreenId() const
{
    switch (static_cast<TabType>(SelectedTab())) {
    case TabType::Events:
        return "notifications/events";
    case TabType::Toons:
        return "notifications/toons";
    case TabType::Comments:
        return "notifications/comments";
    }
    return {};
}

void NotificationsScreen::SendScreenOpenBaseEvent()
{
    // An index outside TabType, say 3, matches no case and gives an empty id, so an error is
    // logged and the event is not sent.
    if (AnalyticsScreenId().empty()) {
        Vessik::LogError("Unknown tab " + std::to_string(SelectedTab()) +
                             " from Notifications screen. Please extend process logic",
                         LogChannel);
        return;
    }
    BaseScreen::SendScreenOpenBaseEvent();
}

} // namespace Orvane
