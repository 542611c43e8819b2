/*
 * Declares a library list that waits for three things before it loads: its parts from SetParts,
 * its services from Inject and its request from Init. From then on the controller owns the paging,
 * and this class decides when to start over. ReloadData acts at once, while RequestDataReload acts
 * only if the list has focus and otherwise leaves a flag for OnTabFocusEnter.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/LibraryToonResource.h"
#include "src/backend/records/responses/GetUsersLibraryResponse.h"
#include "src/backend/requests/catalogue/GetUsersLibraryRequest.h"
#include "src/screens/tabs/ITabFocusEventsListener.h"
#include "src/ui/MultipageRequestScrollerController.h"
#include "src/ui/ScrollerControllerSettings.h"

namespace Platform {
class RecyclingScroller;
class RecyclingScrollerCellView;
class ScrollRect;
} // namespace Platform
namespace Orvane {
class OverlayDropdown;
}
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::Protocol {
class IGameClient;
}
namespace Orvane::UI {
class ScrollRectRefreshIndicator;
}

namespace Orvane::Discovery {

// One list of the library: a paged list of the reader's titles with its own sort order and a
// pull-to-refresh. What happens while the list is hidden is caught up when it is focused again.
class MyLibraryCategoryTab : public Platform::Component, public ITabFocusEventsListener {
public:
    // The age, in seconds since the last load or reload, after which focusing the list fetches it
    // again.
    static constexpr double ReloadIntervalSeconds = 300;
    static constexpr std::string_view LogChannel = "MyLibraryCategoryTab";

    using ScrollerController =
        UI::MultipageRequestScrollerController<Protocol::GetUsersLibraryResponse, Protocol::LibraryToonResource>;

    // The option indexes of the sort selector.
    enum class Sorting { Title = 0, Updates = 1, LastOpened = 2, TimeLeft = 3 };
    // The request's sort key of an option; "title" (and an error line) for an unknown one.
    static std::string SortValue(int optionIndex);

    // Template settings.
    void SetParts(OverlayDropdown* sortingDropdown, Platform::RecyclingScroller* scroller,
                  UI::ScrollRectRefreshIndicator* refreshIndicator, UI::ScrollerControllerSettings settings)
    {
        // Has to be called before the list is initialized: the dropdown and refresh events are
        // subscribed to once, at that point, and the settings are handed to the controller there.
        _sortingDropdown = sortingDropdown;
        _scroller = scroller;
        _refreshIndicator = refreshIndicator;
        _scrollerSettings = std::move(settings);
    }

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;

    // May come before or after Start; whichever is second builds the list. The request must not be
    // shared with another list, because each list writes its own sort key into it.
    void Init(std::shared_ptr<Protocol::GetUsersLibraryRequest> request);
    void ReloadData();
    void RequestDataReload();
    void OnTabFocusEnter() override;
    void OnTabFocusLeave() override { _hasFocus = false; }

    // Null as long as no scroller has been set.
    Platform::ScrollRect* BaseScrollRect() const;
    const std::shared_ptr<Protocol::GetUsersLibraryRequest>& Request() const { return _request; }
    // Null until the list has been initialized, and again after OnDestroy.
    ScrollerController* Controller() const { return _scrollerController.get(); }
    bool IsInitialized() const { return _initialized; }
    bool HasFocus() const { return _hasFocus; }
    bool IsReloadOnFocusEnter() const { return _reloadOnFocusEnter; }

private:
    void InitInternal();
    void SetRequestSorting();
    void OnSortingChanged();
    void OnSetCellViewData(Platform::RecyclingScrollerCellView& cell, UI::ScrollerControllerCellType type, int index);
    std::shared_ptr<ScrollerController::Request> MakeMultipageRequest();
    static double Now();

    // These pointers are not owned. The container is kept beyond Inject because cells created
    // later get their services from it.
    Platform::Container* _container = nullptr;
    Protocol::IGameClient* _client = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    OverlayDropdown* _sortingDropdown = nullptr;
    Platform::RecyclingScroller* _scroller = nullptr;
    UI::ScrollRectRefreshIndicator* _refreshIndicator = nullptr;
    UI::ScrollerControllerSettings _scrollerSettings;
    // The same object stands behind every multipage request this list makes, so a new sort key is
    // written into it in place.
    std::shared_ptr<Protocol::GetUsersLibraryRequest> _request;
    std::unique_ptr<ScrollerController> _scrollerController;
    bool _initialized = false;
    bool _hasFocus = false;
    // Set while the list is hidden and cleared by the next focus, just before the reload.
    bool _reloadOnFocusEnter = false;
    double _lastReloadTime = 0;
    // Declared after the controller, so that even without OnDestroy the subscriptions are
    // destroyed before the object whose event they hold.
    Platform::Subscription _cellViewData;
    Platform::Subscription _sortingChanged;
    Platform::Subscription _refresh;
};

} // namespace Orvane::Discovery
