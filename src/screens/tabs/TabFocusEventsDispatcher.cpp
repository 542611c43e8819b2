/*
 * Turns selection changes and the parent's focus changes into enter and leave calls on one
 * listener per tab. The constructor catches up with a selection already made, then follows the
 * selector's event until Dispose. While the parent lacks focus, selection changes send nothing;
 * the next parent enter reads the selected index afresh.
 */
#include "src/screens/tabs/TabFocusEventsDispatcher.h"

#include "src/core/logging/Vessik.h"
#include "src/screens/tabs/TabSelector.h"

#include <cstddef>

namespace Orvane {

TabFocusEventsDispatcher::TabFocusEventsDispatcher(TabSelector& tabSelector, std::vector<ITabFocusEventsListener*> tabs,
                                                   bool parentHasFocus)
    : _tabSelector(tabSelector.WeakAs<TabSelector>()), _tabs(std::move(tabs)), _parentHasFocus(parentHasFocus)
{
    // A selector that hasn't started yet announces its first selection through the event, so the
    // enter waits for that.
    if (tabSelector.IsInitialized() && _parentHasFocus)
        SendFocusEvents();
    _selectionChanged = tabSelector.OnSelectedTabChanged().Subscribe([this] { SendFocusEvents(); });
}

void TabFocusEventsDispatcher::SendFocusEvents()
{
    if (!_parentHasFocus)
        return;
    if (ITabFocusEventsListener* current = TabAt(_currentFocusIndex))
        current->OnTabFocusLeave();
    EnterSelected();
}

void TabFocusEventsDispatcher::EnterSelected()
{
    TabSelector* selector = _tabSelector.Get();
    if (selector == nullptr)
        return;
    const int index = selector->SelectedTabIndex();
    ITabFocusEventsListener* tab = TabAt(index);
    // Recorded before the callbacks and even for a tab without a listener, so the next change
    // doesn't send a second leave to the tab before it.
    _currentFocusIndex = index;
    if (tab == nullptr)
        return;
    tab->OnTabFocusEnter();
    if (auto* notifier = dynamic_cast<ITabFocusNotifier*>(tab))
        notifier->OnTabFocused();
}

void TabFocusEventsDispatcher::OnParentFocusEnter()
{
    if (_parentHasFocus) {
        Vessik::LogError("Component already has focus", LogChannel);
        return;
    }
    _parentHasFocus = true;
    EnterSelected();
}

void TabFocusEventsDispatcher::OnParentFocusLeave()
{
    if (!_parentHasFocus) {
        Vessik::LogError("Component already lost focus", LogChannel);
        return;
    }
    _parentHasFocus = false;
    if (TabSelector* selector = _tabSelector.Get()) {
        if (ITabFocusEventsListener* tab = TabAt(selector->SelectedTabIndex()))
            tab->OnTabFocusLeave();
    }
    _currentFocusIndex = -1;
}

void TabFocusEventsDispatcher::Dispose()
{
    _selectionChanged.Reset();
}

ITabFocusEventsListener* TabFocusEventsDispatcher::TabAt(int index) const
{
    // Covers both -1, when no tab has been entered, and a selector with more tabs than listeners.
    if (index < 0 || static_cast<std::size_t>(index) >= _tabs.size())
        return nullptr;
    return _tabs[static_cast<std::size_t>(index)];
}

} // namespace Orvane
