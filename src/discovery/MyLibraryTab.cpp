/*
 * Gives each library list its own request and connects the events that scroll or reload them.
 * Start does all the wiring and OnDestroy takes it down again. Focus comes in from the main
 * screen, is noted in _hasFocus and passed through the dispatcher to the selected list.
 * Favourites, progress and account changes go straight to the lists, which reload now or on their
 * next focus.
 */
#include "src/discovery/MyLibraryTab.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "src/backend/client/Client.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/requests/catalogue/GetUsersLibraryRequest.h"
#include "src/backend/requests/catalogue/UpdateProgressRequestV2.h"
#include "src/discovery/MyLibraryCategoryTab.h"
#include "src/screens/tabs/TabFocusEventsDispatcher.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/series/likes/FavoritesManager.h"

namespace Orvane::Discovery {

namespace {

// A new request for each list, because the list later writes its own sort key into it; the sort is
// left unset here.
std::shared_ptr<Protocol::GetUsersLibraryRequest> LibraryRequest(Protocol::LibraryFilter filter)
{
    auto request = std::make_shared<Protocol::GetUsersLibraryRequest>();
    // Pages are parsed off the main thread, so a list learns its length some frames after the
    // answer arrives.
    request->parseResponseInASeparateThread = true;
    request->include = Protocol::GetUsersLibraryIncludeFlags::Tags;
    request->typeFilter = Protocol::ToonTypeFlags::All;
    request->libraryFilter = filter;
    return request;
}

} // namespace

void MyLibraryTab::Inject(Platform::Container& container)
{
    // Services the container does not have come back as null, and Start skips the subscriptions
    // that depend on them.
    Construct(container.TryResolve<Series::FavoritesManager>(), container.TryResolve<Network::Client>(),
              container.TryResolve<Login::UserProfile>());
}

void MyLibraryTab::Start()
{
    using Filter = Protocol::LibraryFilter;
    // Premium has no entry, so its list gets no request, is not built and loads nothing.
    const std::pair<Tab, Filter> lists[] = {
        {Tab::RecentlyViewed, Filter::Viewed}, {Tab::Favorite, Filter::Favorites}, {Tab::Limited, Filter::Expiring}};
    for (const auto& [tab, filter] : lists)
        if (MyLibraryCategoryTab* list = List(tab))
            list->Init(LibraryRequest(filter));
    // Without a selector the lists still load, but none of the events below are connected.
    if (!_tabSelector)
        return;
    _tabSelector->SetTabEnabled(Tab::Premium, false);
    std::vector<ITabFocusEventsListener*> listeners(_tabs.begin(), _tabs.end());
    // Focus may have arrived before Start, when there was no dispatcher to pass it on. Handing
    // over _hasFocus makes up for that.
    _tabFocusEventsDispatcher = std::make_unique<TabFocusEventsDispatcher>(*_tabSelector, listeners, _hasFocus);
    _alreadySelectedClick = _tabSelector->OnAlreadySelectedTabButtonClick().Subscribe([this] { ScrollToTop(); });
    if (_logoButton)
        _logoClick = _logoButton->onClick.Subscribe([this] { ScrollToTop(); });
    if (_favoritesManager)
        if (MyLibraryCategoryTab* favorites = List(Tab::Favorite))
            _favoritesChanged =
                _favoritesManager->OnKnownValuesChanged().Subscribe([favorites] { favorites->RequestDataReload(); });
    if (_client) {
        // Kept in a member because OnDestroy has to remove the very handler that was added.
        _progressListener = Platform::Handler<Protocol::UpdateProgressRequestV2&>::Bind(
            this, &MyLibraryTab::OnReadingProgressUpdateRequest);
        _client->AddGlobalRequestListener<Protocol::UpdateProgressRequestV2>(_progressListener);
        _listeningToProgress = true;
    }
    if (_userProfile)
        _userChanged = _userProfile->OnUserChanged().Subscribe([this] { RequestDataReloadAllTabs(); });
}

void MyLibraryTab::OnDestroy()
{
    _favoritesChanged.Reset();
    // The flag limits removal to a listener that was really added, and clearing it makes a second
    // call do nothing here.
    if (_listeningToProgress && _client)
        _client->RemoveGlobalRequestListener<Protocol::UpdateProgressRequestV2>(_progressListener);
    _listeningToProgress = false;
    _userChanged.Reset();
    _alreadySelectedClick.Reset();
    _logoClick.Reset();
    _tabFocusEventsDispatcher.reset();
}

MyLibraryTab::Tab MyLibraryTab::SelectedTab() const
{
    return static_cast<Tab>(_tabSelector ? _tabSelector->SelectedTabIndex() : 0);
}

void MyLibraryTab::SetSelectedTab(Tab tab)
{
    if (_tabSelector)
        _tabSelector->SelectTab(tab, true);
}

Platform::Event<>* MyLibraryTab::OnSelectedTabChanged()
{
    return _tabSelector ? &_tabSelector->OnSelectedTabChanged() : nullptr;
}

void MyLibraryTab::ScrollToTop()
{
    // Position 1 is the top of the list.
    if (MyLibraryCategoryTab* list = List(SelectedTab()))
        AnimateScrollRect(list->BaseScrollRect(), 1);
}

void MyLibraryTab::OnTabFocusEnter()
{
    // Noted even without a dispatcher, so that Start can pass it on later.
    _hasFocus = true;
    if (_tabFocusEventsDispatcher)
        _tabFocusEventsDispatcher->OnParentFocusEnter();
}

void MyLibraryTab::OnTabFocusLeave()
{
    _hasFocus = false;
    if (_tabFocusEventsDispatcher)
        _tabFocusEventsDispatcher->OnParentFocusLeave();
}

void MyLibraryTab::RequestDataReloadAllTabs()
{
    for (Tab tab : {Tab::RecentlyViewed, Tab::Favorite, Tab::Limited})
        if (MyLibraryCategoryTab* list = List(tab))
            list->RequestDataReload();
}

void MyLibraryTab::OnReadingProgressUpdateRequest(Protocol::UpdateProgressRequestV2&)
{
    // Goes over all four slots, unlike RequestDataReloadAllTabs. Premium may be flagged here too,
    // but without a request its ReloadData returns at once.
    for (MyLibraryCategoryTab* list : _tabs) {
        if (!list)
            continue;
        if (list->HasFocus())
            list->ReloadData();
        else
            list->RequestDataReload();
    }
}

} // namespace Orvane::Discovery
