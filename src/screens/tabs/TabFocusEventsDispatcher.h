#pragma once

#include "platform/di/IDisposable.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "src/screens/tabs/ITabFocusEventsListener.h"
#include "src/screens/tabs/ITabFocusNotifier.h"

#include <string_view>
#include <vector>

namespace Orvane {

class TabSelector;

// Forwards its parent's focus to the selected tab of a tab strip, so that a tab knows when it
// is really visible: the selected tab enters while the parent has the focus and leaves when
// the parent loses it or another tab is selected.
class TabFocusEventsDispatcher final : public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "TabFocusEventsDispatcher";

    // One listener per tab index.
    TabFocusEventsDispatcher(TabSelector& tabSelector, std::vector<ITabFocusEventsListener*> tabs, bool parentHasFocus);
    TabFocusEventsDispatcher(const TabFocusEventsDispatcher&) = delete;
    TabFocusEventsDispatcher& operator=(const TabFocusEventsDispatcher&) = delete;
    ~TabFocusEventsDispatcher() override { Dispose(); }

    void OnParentFocusEnter();
    void OnParentFocusLeave();
    void Dispose() override;

    int CurrentFocusIndex() const { return _currentFocusIndex; }

private:
    void SendFocusEvents();
    void EnterSelected();
    ITabFocusEventsListener* TabAt(int index) const;

    Platform::WeakRef<TabSelector> _tabSelector;
    const std::vector<ITabFocusEventsListener*> _tabs;
    bool _parentHasFocus;
    int _currentFocusIndex = -1;
    Platform::Subscription _selectionChanged;
};

} // namespace Orvane
