/*
 * Runs the main screen around its tab selector. The selected index picks the panel, the target of
 * a scroll to top and the analytics id, so the panel array, the tab enum and the id tables must
 * share one order. Tab changes are reported only while the screen is enabled and after its start,
 * whereas focus changes are passed on to the panels through a dispatcher that lives from start to
 * destruction.
 */
#include "src/discovery/MainScreen.h"

#include <vector>

#include "src/core/logging/Vessik.h"
#include "src/discovery/IToonsTabFilters.h"
#include "src/discovery/MainScreenTab.h"
#include "src/discovery/MyLibraryTab.h"
#include "src/discovery/home/HomeTab.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/tabs/TabFocusEventsDispatcher.h"
#include "src/screens/tabs/TabSelector.h"

namespace Orvane::Discovery {

void MainScreen::Awake()
{
    // Copies the pointers in the order of the Tab enum, so a tab's value is its index here.
    // SetParts must have run before; parts set later do not reach this array.
    _tabs = {_myLibraryTab, _toonsTab, _homeTab, _shopTab};
}

// The shop's and the home feed's own strips come with their panels.
void MainScreen::OnEnable()
{
    // A change of main tab and a change of sub-tab lead to the same report, which reads the
    // current selection afresh when it is sent.
    if (_tabSelector)
        _mainTabChanged = _tabSelector->OnSelectedTabChanged().Subscribe([this] { SendScreenOpenBaseEvent(); });
    // The panel may have no sub-tab event to offer, hence the null check on the pointer.
    if (_myLibraryTab)
        if (Platform::Event<>* changed = _myLibraryTab->OnSelectedTabChanged())
            _libraryTabChanged = changed->Subscribe([this] { SendScreenOpenBaseEvent(); });
    if (auto* home = dynamic_cast<Discovery::HomeTab*>(_homeTab))
        if (Platform::Event<>* changed = home->OnSelectedTabChanged())
            _homeTabChanged = changed->Subscribe([this] { SendScreenOpenBaseEvent(); });
}

void MainScreen::OnDisable()
{
    // Dropping the subscriptions stops reports from a disabled screen; enabling it subscribes
    // again.
    _mainTabChanged.Reset();
    _libraryTabChanged.Reset();
    _homeTabChanged.Reset();
}

void MainScreen::Start()
{
    if (_tabSelector) {
        // Unlike the subscriptions made on enable, this one lasts until the screen is destroyed.
        _alreadySelectedClick = _tabSelector->OnAlreadySelectedTabButtonClick().Subscribe([this] { ScrollToTop(); });
        std::vector<ITabFocusEventsListener*> listeners(_tabs.begin(), _tabs.end());
        // Focus calls that came before this point found no dispatcher, so it is told at creation
        // whether the screen is on top.
        _tabFocusEventsDispatcher = std::make_unique<TabFocusEventsDispatcher>(*_tabSelector, listeners, IsTopScreen());
    }
    // Must be set before the report below, which is dropped while the flag is false. This also
    // keeps selections made during setup from being reported.
    _isTabsInitialized = true;
    if (IsTopScreen())
        SendScreenOpenBaseEvent();
}

void MainScreen::OnDestroy()
{
    _alreadySelectedClick.Reset();
    _tabFocusEventsDispatcher.reset();
}

bool MainScreen::IsTopScreen() const
{
    // Without a screen manager the screen counts as not on top, so the start sends no report.
    return ScreenManager() != nullptr && ScreenManager()->GetTopScreen() == this;
}

void MainScreen::OnBackButtonPressed()
{
    // Back does not close the screen: from the shop it selects home, and pressed again on home it
    // scrolls the feed to its top.
    if (SelectedTab() == Tab::Home)
        ScrollToTop();
    else
        SelectTab(Tab::Home, true);
}

void MainScreen::OnScreenFocusEnter()
{
    BaseScreen::OnScreenFocusEnter();
    // Focus can arrive before the start has created the dispatcher; the call is then skipped, as
    // the start passes on the state itself.
    if (_tabFocusEventsDispatcher)
        _tabFocusEventsDispatcher->OnParentFocusEnter();
}

void MainScreen::OnScreenFocusLeave()
{
    BaseScreen::OnScreenFocusLeave();
    if (_tabFocusEventsDispatcher)
        _tabFocusEventsDispatcher->OnParentFocusLeave();
}

MainScreen::Tab MainScreen::SelectedTab() const
{
    // Without a selector the index falls back to 0, which is MyLibrary and not Home.
    return static_cast<Tab>(_tabSelector ? _tabSelector->SelectedTabIndex() : 0);
}

void MainScreen::SelectTab(Tab tab, bool isAnimate)
{
    if (_tabSelector)
        _tabSelector->SelectTab(tab, isAnimate);
}

MainScreenTab* MainScreen::TabAt(int index) const
{
    // Out-of-range indexes give null, and so does a slot whose panel was not set, so callers check
    // the result.
    return index >= 0 && index < static_cast<int>(_tabs.size()) ? _tabs[static_cast<std::size_t>(index)] : nullptr;
}

void MainScreen::ScrollToTop()
{
    if (MainScreenTab* tab = TabAt(static_cast<int>(SelectedTab())))
        tab->ScrollToTop();
}

std::optional<std::string> MainScreen::GetCurrentTabAnalyticsId() const
{
    // Logs the unexpected index with its source and yields no id, which in turn suppresses the
    // analytics event.
    const auto unknown = [](const char* from, int value) -> std::optional<std::string> {
        Vessik::LogError("Unknown tab " + std::to_string(value) + " from " + from + ". Please extend process logic",
                         LogChannel);
        return std::nullopt;
    };
    const int main = static_cast<int>(SelectedTab());
    switch (static_cast<Tab>(main)) {
    case Tab::MyLibrary: {
        static const char* const ids[] = {"main_screen/my_library/recently_viewed", "main_screen/my_library/favorites",
                                          "main_screen/my_library/limited", "main_screen/my_library/premium"};
        // The sub-tab's number indexes the table, so a new sub-tab needs its id at the same
        // position and a higher bound in the check below. A missing panel counts as sub-tab 0.
        const int sub = _myLibraryTab ? static_cast<int>(_myLibraryTab->SelectedTab()) : 0;
        return sub >= 0 && sub < 4 ? std::optional<std::string>(ids[sub]) : unknown("MyLibrary tab", sub);
    }
    case Tab::Toons: {
        static const char* const ids[] = {"main_screen/toons/full_screen_view", "main_screen/toons/grid_view",
                                          "main_screen/toons/search"};
        const int sub = _toonsTab ? _toonsTab->SelectedTabIndex() : 0;
        return sub >= 0 && sub < 3 ? std::optional<std::string>(ids[sub]) : unknown("Toons tab", sub);
    }
    case Tab::Home: {
        static const char* const ids[] = {"main_screen/home/all", "main_screen/home/shows", "main_screen/home/audio",
                                          "main_screen/home/toons", "main_screen/home/novels"};
        // Sub-tab 2 gives "main_screen/home/audio"; 5 is past the table and is logged as unknown.
        const int sub = _homeTab ? _homeTab->SelectedTabIndex() : 0;
        return sub >= 0 && sub < 5 ? std::optional<std::string>(ids[sub]) : unknown("Home tab", sub);
    }
    case Tab::Shop: {
        static const char* const ids[] = {"main_screen/shop/coins", "main_screen/shop/subscriptions"};
        const int sub = _shopTab ? _shopTab->SelectedTabIndex() : 0;
        return sub >= 0 && sub < 2 ? std::optional<std::string>(ids[sub]) : unknown("Shop Tab", sub);
    }
    }
    // Reached when the selector's index matches none of the enum's tabs, such as -1 or 4.
    return unknown("MainScreen", main);
}

void MainScreen::SendScreenOpenBaseEvent()
{
    // Reports need both a finished start and an analytics controller; otherwise the call does
    // nothing.
    if (!_isTabsInitialized || !_analyticsController)
        return;
    const std::optional<std::string> screenId = GetCurrentTabAnalyticsId();
    if (!screenId || screenId->empty())
        return;
    _analyticsController->SendEvent("screen_open", {{"screen_id", *screenId}});
}

} // namespace Orvane::Discovery

namespace Orvane::Discovery {

IToonsTabFilters* MainScreen::GetToonsTabFilters() const
{
    // A cast across to the interface: null when no panel is set or when the panel does not
    // implement the filters, so callers must check it.
    return dynamic_cast<IToonsTabFilters*>(_toonsTab);
}

} // namespace Orvane::Discovery
