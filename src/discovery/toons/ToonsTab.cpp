/*
 * Turns the chosen tags, content types, order and language into a paged request and shows its
 * results through one scroller controller on the selected view. Inject has to run before the first
 * focus, which calls Initialize to build that controller and subscribe to the controls; filters
 * set earlier are only stored until then. Later changes of filters, order or language swap the
 * request inside the live controller, while a change of view builds a new controller. The
 * subscriptions follow these two lifetimes, so each swap drops the ones tied to the old object
 * before replacing it.
 */
#include "src/discovery/toons/ToonsTab.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "src/backend/client/IGameClient.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/toons/MultipageScrollerContainer.h"
#include "src/discovery/toons/TagFiltersPopup.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/overlay/OverlayDropdown.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/series/cards/ToonCardSorted.h"
#include "src/ui/ScrollRectRefreshIndicator.h"
#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::Discovery {

namespace {

constexpr int CatalogueShowType = static_cast<int>(Protocol::ToonTypeSingle::Show);

// A set with the show type alone passes; a set that adds another type, or an empty one, does not.
bool IsOnlyShows(const ToonsTab::ContentTypes& types)
{
    return types.size() == 1 && types.count(CatalogueShowType) == 1;
}

} // namespace

std::string ToonsTab::SortValue(int optionIndex)
{
    switch (static_cast<Sorting>(optionIndex)) {
    case Sorting::Title:
        return "title";
    case Sorting::Views:
        return "-views";
    case Sorting::Likes:
        return "-likes";
    case Sorting::Updates:
        return "-lastEpisodeDate";
    }
    // A cast from int can hold a value without a case, such as 7, which then falls through the
    // switch to here.
    Vessik::LogError("Unsupported sorting " + std::to_string(optionIndex), LogChannel);
    return "title";
}

ToonsTab::Sorting ToonsTab::SortingFromOrderBy(std::string_view orderBy)
{
    // The names here carry no minus, unlike those of SortValue: "views" is known, while "-views"
    // ends in the error branch.
    if (orderBy == "title")
        return Sorting::Title;
    if (orderBy == "views")
        return Sorting::Views;
    if (orderBy == "likes")
        return Sorting::Likes;
    if (orderBy == "lastEpisodeDate")
        return Sorting::Updates;
    Vessik::LogError("Unsupported sorting " + std::string(orderBy), LogChannel);
    return Sorting::Title;
}

std::string ToonsTab::AnalyticsIdOf(int tabIndex)
{
    switch (static_cast<Tab>(tabIndex)) {
    case Tab::FullScreenView:
        return "main_screen/toons/full_screen_view";
    case Tab::Grid:
        return "main_screen/toons/grid_view";
    case Tab::Search:
        return "main_screen/toons/search";
    }
    Vessik::LogError("Unknown tab index = " + std::to_string(tabIndex), LogChannel);
    // SendTabOpenEvent takes the empty id as a sign to send nothing.
    return "";
}

void ToonsTab::Inject(Platform::Container& container)
{
    // The container is kept because cells are instantiated through it long after this call.
    // Services that are not bound stay null, and the code that uses them checks for that.
    _container = &container;
    _screenManager = container.TryResolve<ScreenManager>();
    _client = container.TryResolve<Protocol::IGameClient>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    _analyticsController = container.TryResolve<Analytics::IAnalyticsController>();
}

int ToonsTab::SelectedTabIndex() const
{
    // Without a tab strip the answer is 0, the full-screen view.
    return _parts.tabSelector ? _parts.tabSelector->SelectedTabIndex() : 0;
}

void ToonsTab::SetSelectedTab(Tab tab)
{
    if (_parts.tabSelector)
        _parts.tabSelector->SelectTab(tab, true);
}

MultipageScrollerContainer* ToonsTab::ContainerOf(int tabIndex) const
{
    const auto& containers = _parts.tabScrollerContainers;
    // A bad index and a view without a container both give null, so callers need a single check.
    return tabIndex >= 0 && tabIndex < static_cast<int>(containers.size()) ? containers[tabIndex] : nullptr;
}

void ToonsTab::EnsureContentTypes()
{
    // With an empty set the loop in BuildRequest would add nothing, and the type filter would stay
    // Unknown.
    if (_contentTypes.empty())
        _contentTypes.insert(CatalogueShowType);
}

void ToonsTab::OnTabFocusEnter()
{
    // Initialize goes first so that listeners to the focus event find the tab already set up. The
    // event itself fires on every focus.
    if (!_isInitialized)
        Initialize();
    _onToonsTabFocusEnter.Invoke();
}

void ToonsTab::Initialize()
{
    // Set before the work, so a set-up that fails for lack of a client is logged once and not
    // repeated at the next focus.
    _isInitialized = true;
    EnsureContentTypes();
    MultipageScrollerContainer* selected = ContainerOf(SelectedTabIndex());
    MultipageScrollerContainer* fullScreen = ContainerOf(static_cast<int>(Tab::FullScreenView));
    // The scaling precedes MakeController, which passes these settings on. It is done whichever
    // view is selected, so a later switch to the full-screen view finds its cell size ready, and
    // the flag keeps it from being scaled twice.
    if (fullScreen && !_isFullScreenCellScaled && fullScreen->ScrollerControllerSettings().isFullScreenHeight &&
        _parts.safeAreaTransform) {
        // A cell is exactly as tall as the safe area and keeps its aspect ratio.
        Platform::Vector2& size = fullScreen->ScrollerControllerSettings().baseSize;
        const float height = _parts.safeAreaTransform->GetRect().height;
        if (size.y > 0 && height > 0) {
            // A base size of 1080 by 1920 in a safe area 2112 tall gives a factor of 1.1 and a
            // cell of 1188 by 2112. The checks above keep a zero height from being divided by or
            // from shrinking the cell to nothing.
            const float factor = height / size.y;
            size = {size.x * factor, size.y * factor};
        }
        _isFullScreenCellScaled = true;
    }
    if (!_client) {
        Vessik::LogError("Unable to show the catalogue: there is no client", LogChannel);
    } else if (selected && selected->Scroller()) {
        MakeController(*selected);
        SubscribeRefresh(*selected);
    }
    // The controls are subscribed to only now, so changes made before the first focus start no
    // request of their own; BuildRequest reads their state when it runs.
    if (_parts.sortingDropdown)
        _sortingChanged =
            _parts.sortingDropdown->OnSelectionChanged().Subscribe([this] { ApplyFiltersAndSorting(false); });
    if (_parts.tabSelector)
        _tabChanged = _parts.tabSelector->OnSelectedTabChanged().Subscribe([this] { OnSelectedTabChanged(); });
    if (_parts.filtersButton)
        _filtersClick = _parts.filtersButton->onClick.Subscribe([this] { OpenFiltersPopup(); });
    if (_localizationManager)
        _languageChanged =
            _localizationManager->OnLanguageChanged().Subscribe([this](const std::string&) { OnLanguageChanged(); });
    if (_parts.logoButton)
        _logoClick = _parts.logoButton->onClick.Subscribe([this] { ScrollToTop(); });
    // Brings the view in line with filters chosen before this point, without waiting for the first
    // data reset.
    UpdateComicsContainers();
    UpdateFiltersButton();
}

std::shared_ptr<ToonsTab::ScrollerController::Request> ToonsTab::BuildRequest()
{
    // Builds a fresh request from the current state each time, and needs a client, which it
    // dereferences at the end. Callers check for one first.
    EnsureContentTypes();
    auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
    request->includeFlags =
        Protocol::ToonIncludeFlags::Media | Protocol::ToonIncludeFlags::Episodes | Protocol::ToonIncludeFlags::Tags;
    if (_localizationManager)
        request->SetLocale(_localizationManager->CurrentLanguageCode());
    request->tagsIdFilter.assign(_filters.begin(), _filters.end());
    // An unordered set yields its ids in no fixed order. Sorting makes the same choice give the
    // same request: 7, 3 and 5 go out as 3, 5, 7.
    std::sort(request->tagsIdFilter.begin(), request->tagsIdFilter.end());
    Protocol::ToonTypeFlags types = Protocol::ToonTypeFlags::Unknown;
    // Each stored single type becomes a flag, and the flags are joined into one filter.
    for (int type : _contentTypes)
        types |= Protocol::ToonTypeSingleExtensions::ToToonTypeFlags(static_cast<Protocol::ToonTypeSingle>(type));
    request->typeFilter = types;
    request->sort = SortValue(_parts.sortingDropdown ? _parts.sortingDropdown->SelectedIndex() : 0);
    request->parseResponseInASeparateThread = true;
    // No localization manager: the tab itself rebuilds the list on a language change.
    return ScrollerController::Request::Create(request, *_client);
}

void ToonsTab::MakeController(MultipageScrollerContainer& container)
{
    // The lambda takes a copy of the pointer instead of the tab, so the scroller can go on making
    // cells without reaching back into this object. The container has to outlive the scroller's
    // use of it.
    Platform::Container* di = _container;
    container.Scroller()->SetInstantiator([di](std::string_view path, Platform::Node& parent) -> Platform::Node& {
        return Platform::TemplateRegistry::Shared().Instantiate(path, &parent, true, di);
    });
    _scrollerController = std::make_unique<ScrollerController>(container.ScrollerControllerSettings(), BuildRequest(),
                                                               _container, *container.Scroller());
    // Kept for ScrollToTop, which thus acts on the view that got the latest controller.
    _scrollRect = &container.Scroller()->GetScrollRect();
    // This event belongs to the controller and survives a change of request. OnDataReset below
    // belongs to the request, so ApplyFiltersAndSorting has to subscribe to it again after each
    // swap.
    _cellViewData = _scrollerController->OnSetDataViewValue.Subscribe(
        [this](UI::ScrollerDataView<Protocol::ToonResource>& view, int, const Protocol::ToonResource*) {
            OnSetDataViewValue(view);
        });
    _dataReset = _scrollerController->MultipageRequest()->OnDataReset().Subscribe([this] { UpdateComicsContainers(); });
}

void ToonsTab::SubscribeRefresh(MultipageScrollerContainer& container)
{
    if (!container.ScrollRectRefreshIndicator())
        return;
    _refreshIndicator = container.ScrollRectRefreshIndicator();
    _refresh = _refreshIndicator->OnRefresh.Subscribe([this] {
        // The controller is looked up when the refresh happens, not captured, so a pull refreshes
        // whichever request is current.
        if (_scrollerController && _scrollerController->MultipageRequest())
            _scrollerController->MultipageRequest()->ResetData();
    });
}

void ToonsTab::OnDestroy()
{
    // The handlers capture this, and some of their sources, such as the localization manager, are
    // not owned by the tab. They go before the controller, through which the first two were
    // subscribed.
    _dataReset.Reset();
    _cellViewData.Reset();
    _sortingChanged.Reset();
    _tabChanged.Reset();
    _filtersClick.Reset();
    _languageChanged.Reset();
    _logoClick.Reset();
    _refresh.Reset();
    _popupApply.Reset();
    _popupClose.Reset();
    _scrollerController.reset();
}

void ToonsTab::ApplyFiltersAndSorting(bool keepPosition)
{
    // Before the first focus there is no controller. The new choice then only shows on the filters
    // button, and Initialize requests it later.
    if (_scrollerController && _client) {
        // Dropped before the swap, since the old request may not outlive it.
        _dataReset.Reset();
        _scrollerController->SetMultipageRequest(BuildRequest(), keepPosition);
        _dataReset =
            _scrollerController->MultipageRequest()->OnDataReset().Subscribe([this] { UpdateComicsContainers(); });
        // A reset raised during the swap found no handler, so the containers are updated by hand.
        UpdateComicsContainers();
    }
    UpdateFiltersButton();
}

void ToonsTab::OnLanguageChanged()
{
    // Tag ids and names belong to a language.
    _filters.clear();
    // Content types and order are kept, and BuildRequest picks up the new language code. This is
    // the one caller that asks to keep the position.
    ApplyFiltersAndSorting(true);
}

void ToonsTab::OnSelectedTabChanged()
{
    MultipageScrollerContainer* container = ContainerOf(SelectedTabIndex());
    // A view without a container or scroller leaves the present controller in place, still serving
    // the view it was made for.
    if (_scrollerController && container && container->Scroller()) {
        _dataReset.Reset();
        _cellViewData.Reset();
        // Destroyed here because the assignment in MakeController would build the new controller
        // while the old one still lived.
        _scrollerController.reset();
        MakeController(*container);
    }
    if (container && container->ScrollRectRefreshIndicator()) {
        _refresh.Reset();
        SubscribeRefresh(*container);
    }
    UpdateComicsContainers();
    SendTabOpenEvent();
}

void ToonsTab::SendTabOpenEvent()
{
    const std::string screenId = GetOpenedTabAnalyticsId();
    if (screenId.empty() || !_analyticsController)
        return;
    _analyticsController->SendEvent("screen_open", {{"screen_id", screenId}});
}

void ToonsTab::UpdateComicsContainers()
{
    MultipageScrollerContainer* container = ContainerOf(SelectedTabIndex());
    if (!container)
        return;
    // Without a controller the total is -1, which counts as not empty. So -1 and 12 both show the
    // list container, and exactly 0 shows the empty one.
    const int total = _scrollerController && _scrollerController->MultipageRequest()
                          ? _scrollerController->MultipageRequest()->Total()
                          : -1;
    if (Platform::Node* none = container->NoComicsContainer())
        none->SetActive(total == 0);
    if (Platform::Node* some = container->HasComicsContainer())
        some->SetActive(total != 0);
}

bool ToonsTab::IsFiltersDefault() const
{
    return IsOnlyShows(_contentTypes) && _filters.empty();
}

int ToonsTab::ActiveFiltersCount() const
{
    // Content types count as one filter however many are chosen: two tags give 2 with shows only,
    // and 3 with any other set of types.
    return static_cast<int>(_filters.size()) + (IsOnlyShows(_contentTypes) ? 0 : 1);
}

void ToonsTab::UpdateFiltersButton()
{
    const bool isDefault = IsFiltersDefault();
    if (_parts.filtersButtonActiveContainer)
        _parts.filtersButtonActiveContainer->SetActive(!isDefault);
    if (_parts.filtersImage)
        _parts.filtersImage->GetNode().SetActive(!isDefault);
    if (_parts.activeFiltersCountText)
        _parts.activeFiltersCountText->SetText(std::to_string(ActiveFiltersCount()));
    const std::shared_ptr<Platform::Sprite>& sprite =
        isDefault ? _parts.filtersInactiveSprite : _parts.filtersActiveSprite;
    if (_parts.filtersImage)
        _parts.filtersImage->SetSprite(sprite);
    // The button keeps a sprite for each state, so its icon is changed through the button for the
    // Normal state.
    if (_parts.filtersButton && _parts.filtersButtonIcon)
        _parts.filtersButton->SetSpriteForState(_parts.filtersButtonIcon, sprite, UI::MultigraphicState::Normal);
}

void ToonsTab::OnSetDataViewValue(UI::ScrollerDataView<Protocol::ToonResource>& view)
{
    // Read each time a view gets its data, so reused cells follow the current order. The cast
    // relies on the card's enum numbering its orders as the dropdown does, and views that are not
    // sorted cards are passed over.
    const int sorting = _parts.sortingDropdown ? _parts.sortingDropdown->SelectedIndex() : 0;
    if (auto* card = dynamic_cast<Series::ToonCardSorted*>(&view))
        card->UpdateSorting(static_cast<Series::ToonCardSorted::Sorting>(sorting));
}

void ToonsTab::ScrollToTop()
{
    AnimateScrollRect(_scrollRect, 1);
}

void ToonsTab::SetFilters(const std::unordered_set<int>& tagIds, Protocol::ToonTypeFlags contentTypes)
{
    const ContentTypes types = Protocol::ToonTypeFlagsExtensions::ToHashSet(contentTypes);
    SetFilters(&tagIds, &types);
}

// Replaces both sets as a whole. Null and empty mean the same: no tags, and content types that
// EnsureContentTypes sets back to shows.
void ToonsTab::SetFilters(const Filters* tags, const ContentTypes* contentTypes)
{
    // Copies first: the sets may be the tab's own.
    const Filters newTags = tags ? *tags : Filters{};
    const ContentTypes newTypes = contentTypes ? *contentTypes : ContentTypes{};
    _filters = newTags;
    _contentTypes = newTypes;
    EnsureContentTypes();
    ApplyFiltersAndSorting(false);
}

void ToonsTab::SetSettingsFilterData(const Protocol::SettingsFilterData& data)
{
    // The order is set before SetFilters, because the request built there reads the dropdown's
    // index.
    const Sorting sorting = SortingFromOrderBy(data.orderBy);
    if (_parts.sortingDropdown)
        _parts.sortingDropdown->SetSelectedIndex(static_cast<int>(sorting));
    // A record without either list counts it empty.
    Filters tags;
    // Genres and tags share one set of ids: genres 1 and 2 with tags 2 and 9 filter by 1, 2 and 9.
    if (data.genres)
        tags.insert(data.genres->begin(), data.genres->end());
    if (data.tags)
        tags.insert(data.tags->begin(), data.tags->end());
    SetFilters(tags, Protocol::ToonTypeFlags::Show);
}

void ToonsTab::OpenFiltersPopup()
{
    OpenPopup(_filters, _contentTypes);
}

void ToonsTab::OpenFiltersPopupWithNewFilters(const std::unordered_set<int>& tagIds,
                                              Protocol::ToonTypeFlags contentTypes)
{
    // The given filters only fill the popup. The tab's own stay as they are until the popup
    // applies new ones.
    OpenPopup(tagIds, Protocol::ToonTypeFlagsExtensions::ToHashSet(contentTypes));
}

void ToonsTab::OpenPopup(const Filters& tags, const ContentTypes& contentTypes)
{
    if (!_screenManager) {
        Vessik::LogError("Unable to open the filters: there is no screen manager", LogChannel);
        return;
    }
    auto* popup = _screenManager->CreateScreen<TagFiltersPopup>();
    if (!popup) {
        Vessik::LogError("Unable to open the filters popup", LogChannel);
        return;
    }
    // The pointers hold good for this call only, as OpenFiltersPopupWithNewFilters passes a
    // temporary set.
    popup->Init(&tags, &contentTypes);
    _popupApply = popup->OnApplyFilters().Subscribe(
        [this](const Filters& newTags, const ContentTypes& newTypes) { SetFilters(&newTags, &newTypes); });
    _popupClose = popup->OnClose().Subscribe([this] {
        _popupApply.Reset();
        // Reset last, since it lets go of the very handler that is running.
        _popupClose.Reset();
    });
}

} // namespace Orvane::Discovery
