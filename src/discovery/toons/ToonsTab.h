#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/records/responses/ListPublishedToonsResponse.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/discovery/IToonsTab.h"
#include "src/discovery/IToonsTabFilters.h"
#include "src/discovery/MainScreenTab.h"
#include "src/ui/MultipageRequestScrollerController.h"

namespace Platform {
class Button;
class Container;
class Image;
class Node;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
} // namespace Platform
namespace Orvane {
class IScreenManager;
class OverlayDropdown;
class TabSelector;
} // namespace Orvane
namespace Orvane::Analytics {
class IAnalyticsController;
}
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::Protocol {
class IGameClient;
}
namespace Orvane::UI {
class MultiGraphicsButton;
class ScrollRectRefreshIndicator;
} // namespace Orvane::UI

namespace Orvane::Discovery {

class MultipageScrollerContainer;

// The catalogue: one paged list of titles narrowed by tags and content types, in one of four
// orders, shown full-screen or as a grid; its strip also holds the search view. Every change
// of filters, order, language or view starts the list again from its first page.
class ToonsTab final : public MainScreenTab, public IToonsTab, public IToonsTabFilters {
public:
    static constexpr std::string_view LogChannel = "ToonsTab";

    using ScrollerController =
        UI::MultipageRequestScrollerController<Protocol::ListPublishedToonsResponse, Protocol::ToonResource>;
    using Filters = std::unordered_set<int>;
    using ContentTypes = std::unordered_set<int>;

    enum class Tab { FullScreenView = 0, Grid = 1, Search = 2 };
    enum class Sorting { Title = 0, Views = 1, Likes = 2, Updates = 3 };

    // The request's sort value of an option; "title" (and an error line) for an unknown one.
    static std::string SortValue(int optionIndex);
    // A home block's order name; Title (and an error line) for an unknown one.
    static Sorting SortingFromOrderBy(std::string_view orderBy);
    // The analytics screen id of a sub-tab; empty (and an error line) for an unknown one.
    static std::string AnalyticsIdOf(int tabIndex);

    struct Parts {
        std::vector<MultipageScrollerContainer*> tabScrollerContainers; // by Tab; null where none
        Platform::RectTransform* safeAreaTransform = nullptr;
        OverlayDropdown* sortingDropdown = nullptr;
        Platform::Node* filtersButtonActiveContainer = nullptr;
        Platform::Button* logoButton = nullptr;
        TabSelector* tabSelector = nullptr;
        UI::MultiGraphicsButton* filtersButton = nullptr;
        Platform::Text* activeFiltersCountText = nullptr;
        Platform::Image* filtersImage = nullptr;
        std::shared_ptr<Platform::Sprite> filtersActiveSprite;
        std::shared_ptr<Platform::Sprite> filtersInactiveSprite;
        Platform::Image* filtersButtonIcon = nullptr;
    };
    // Template settings.
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void OnDestroy() override;

    // The first focus is when the tab is first shown: the list loads then, not with the app.
    void OnTabFocusEnter() override;
    void ScrollToTop() override;
    void SendTabOpenEvent();
    int SelectedTabIndex() const override;

    Tab SelectedTab() const { return static_cast<Tab>(SelectedTabIndex()); }
    void SetSelectedTab(Tab tab);
    OverlayDropdown* SortingDropdown() const { return _parts.sortingDropdown; }

    void SetFilters(const std::unordered_set<int>& tagIds, Protocol::ToonTypeFlags contentTypes) override;
    // Null sets: no tag filter, and the default content type.
    void SetFilters(const Filters* tags, const ContentTypes* contentTypes);
    void SetSettingsFilterData(const Protocol::SettingsFilterData& data) override;
    void OpenFiltersPopupWithNewFilters(const std::unordered_set<int>& tagIds,
                                        Protocol::ToonTypeFlags contentTypes) override;
    void OpenFiltersPopup();

    Platform::Event<>& OnToonsTabFocusEnter() override { return _onToonsTabFocusEnter; }
    std::string GetOpenedTabAnalyticsId() const override { return AnalyticsIdOf(SelectedTabIndex()); }

    const Filters& GetFilters() const { return _filters; }
    const ContentTypes& GetContentTypes() const { return _contentTypes; }
    ScrollerController* Controller() const { return _scrollerController.get(); }
    // Not the default shows-only, no-tags choice; the count the filters button shows.
    bool IsFiltersDefault() const;
    int ActiveFiltersCount() const;

private:
    void Initialize();
    void EnsureContentTypes();
    std::shared_ptr<ScrollerController::Request> BuildRequest();
    void MakeController(MultipageScrollerContainer& container);
    void ApplyFiltersAndSorting(bool keepPosition);
    void UpdateComicsContainers();
    void UpdateFiltersButton();
    void OnSelectedTabChanged();
    void OnLanguageChanged();
    void SubscribeRefresh(MultipageScrollerContainer& container);
    void OnSetDataViewValue(UI::ScrollerDataView<Protocol::ToonResource>& view);
    void OpenPopup(const Filters& tags, const ContentTypes& contentTypes);
    MultipageScrollerContainer* ContainerOf(int tabIndex) const;

    Parts _parts;
    Platform::Container* _container = nullptr;
    IScreenManager* _screenManager = nullptr;
    Protocol::IGameClient* _client = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    Analytics::IAnalyticsController* _analyticsController = nullptr;
    Filters _filters;
    ContentTypes _contentTypes;
    std::unique_ptr<ScrollerController> _scrollerController;
    Platform::ScrollRect* _scrollRect = nullptr;
    UI::ScrollRectRefreshIndicator* _refreshIndicator = nullptr;
    bool _isFullScreenCellScaled = false;
    bool _isInitialized = false;
    Platform::Event<> _onToonsTabFocusEnter;
    Platform::Subscription _dataReset;
    Platform::Subscription _cellViewData;
    Platform::Subscription _sortingChanged;
    Platform::Subscription _tabChanged;
    Platform::Subscription _filtersClick;
    Platform::Subscription _languageChanged;
    Platform::Subscription _logoClick;
    Platform::Subscription _refresh;
    Platform::Subscription _popupApply;
    Platform::Subscription _popupClose;
};

} // namespace Orvane::Discovery
