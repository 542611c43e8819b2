/*
 * Builds one paged library list from a request given by its owner and keeps it fresh. Init and
 * Start both lead to InitInternal, which runs its setup once, when the request and an active
 * component are both there. After that the sort dropdown swaps in a new multipage request, while
 * pull-to-refresh, focus and outside requests go through ReloadData. That method also restarts the
 * age that OnTabFocusEnter checks.
 */
#include "src/discovery/MyLibraryCategoryTab.h"

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/backend/client/IGameClient.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/screens/overlay/OverlayDropdown.h"
#include "src/ui/ScrollRectRefreshIndicator.h"

namespace Orvane::Discovery {

void MyLibraryCategoryTab::Inject(Platform::Container& container)
{
    _container = &container;
    _client = container.TryResolve<Protocol::IGameClient>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

// Without a running loop the time is 0, so ages come out as 0 and do not trigger a reload.
double MyLibraryCategoryTab::Now()
{
    const Platform::Loop* loop = Platform::Loop::Current();
    return loop != nullptr ? loop->RealtimeSinceStartup() : 0.0;
}

std::string MyLibraryCategoryTab::SortValue(int optionIndex)
{
    // The enum's underlying type is int, so any index may be cast. One without a case, such as 7,
    // falls through to the error line and "title".
    switch (static_cast<Sorting>(optionIndex)) {
    case Sorting::Title:
        return "title";
    case Sorting::Updates:
        return "-lastEpisodeDate";
    case Sorting::LastOpened:
        return "-lastOpened";
    case Sorting::TimeLeft:
        return "accessExpire";
    }
    Vessik::LogError("Unknown sorting type " + std::to_string(optionIndex) + ". Sorting by title will be applied.",
                     LogChannel);
    return "title";
}

void MyLibraryCategoryTab::Init(std::shared_ptr<Protocol::GetUsersLibraryRequest> request)
{
    _request = std::move(request);
    // On an inactive or disabled component the request is only stored, and Start picks it up
    // later.
    if (GetNode().ActiveInHierarchy() && Enabled())
        InitInternal();
}

void MyLibraryCategoryTab::Start()
{
    if (_request)
        InitInternal();
}

void MyLibraryCategoryTab::InitInternal()
{
    if (_initialized || !_request)
        return;
    if (!_client || !_scroller) {
        Vessik::LogError("Unable to show the library list: its client or scroller is missing", LogChannel);
        return;
    }
    // Set only once the client and scroller are known to exist; after a failed attempt a later
    // Init can try again.
    _initialized = true;
    // The sort key must be in the request before the multipage request is made from it below.
    SetRequestSorting();
    // Cells get their services from the container.
    Platform::Container* container = _container;
    // Set before the controller exists, so that the cells it asks for are made this way. The
    // container pointer is copied, so the function does not depend on this component.
    _scroller->SetInstantiator([container](std::string_view path, Platform::Node& parent) -> Platform::Node& {
        return Platform::TemplateRegistry::Shared().Instantiate(path, &parent, true, container);
    });
    _scrollerController =
        std::make_unique<ScrollerController>(_scrollerSettings, MakeMultipageRequest(), _container, *_scroller);
    _lastReloadTime = Now();
    _cellViewData = _scrollerController->OnSetCellViewData.Subscribe(
        [this](Platform::RecyclingScrollerCellView& cell, UI::ScrollerControllerCellType type, int index) {
            OnSetCellViewData(cell, type, index);
        });
    if (_sortingDropdown)
        _sortingChanged = _sortingDropdown->OnSelectionChanged().Subscribe([this] { OnSortingChanged(); });
    if (_refreshIndicator)
        _refresh = _refreshIndicator->OnRefresh.Subscribe([this] { ReloadData(); });
}

std::shared_ptr<MyLibraryCategoryTab::ScrollerController::Request> MyLibraryCategoryTab::MakeMultipageRequest()
{
    return ScrollerController::Request::Create(_request, *_client, _localizationManager);
}

void MyLibraryCategoryTab::OnDestroy()
{
    // The callbacks capture this, and the first one hangs on an event of the controller, so the
    // subscriptions go before the controller does.
    _cellViewData.Reset();
    _sortingChanged.Reset();
    _refresh.Reset();
    _scrollerController.reset();
}

void MyLibraryCategoryTab::SetRequestSorting()
{
    // Without a dropdown the index is 0, which sorts by title.
    _request->sort = SortValue(_sortingDropdown ? _sortingDropdown->SelectedIndex() : 0);
}

void MyLibraryCategoryTab::OnSortingChanged()
{
    if (!_scrollerController)
        return;
    SetRequestSorting();
    // A new multipage request starts again from page 1; pages fetched in the old order would not
    // fit the new one.
    _scrollerController->SetMultipageRequest(MakeMultipageRequest());
}

void MyLibraryCategoryTab::ReloadData()
{
    if (!_initialized || !_scrollerController || !_scrollerController->MultipageRequest())
        return;
    _scrollerController->MultipageRequest()->ResetData();
    _lastReloadTime = Now();
}

void MyLibraryCategoryTab::RequestDataReload()
{
    if (_hasFocus)
        ReloadData();
    else
        _reloadOnFocusEnter = true;
}

void MyLibraryCategoryTab::OnTabFocusEnter()
{
    _hasFocus = true;
    // The comparison is strict: after 299 s or exactly 300 s the list is kept, after 301 s it
    // reloads. If the list is not built yet, ReloadData returns at once and the first load comes
    // from InitInternal.
    if (_reloadOnFocusEnter || Now() - _lastReloadTime > ReloadIntervalSeconds) {
        _reloadOnFocusEnter = false;
        ReloadData();
    }
}

Platform::ScrollRect* MyLibraryCategoryTab::BaseScrollRect() const
{
    return _scroller ? &_scroller->GetScrollRect() : nullptr;
}

void MyLibraryCategoryTab::OnSetCellViewData(Platform::RecyclingScrollerCellView& cell,
                                             UI::ScrollerControllerCellType type, int)
{
    // Only the end cell carries the strip of further titles; the lookup allows for an end cell
    // template without one.
    if (type != UI::ScrollerControllerCellType::EndCell)
        return;
    if (auto* youMayAlsoLike = cell.GetNode().GetComponentInChildren<IYouMayAlsoLike>())
        youMayAlsoLike->SetContentType(std::nullopt, std::nullopt);
}

} // namespace Orvane::Discovery
