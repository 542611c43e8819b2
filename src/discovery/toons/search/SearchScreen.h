/*
 * Declares the component that joins a search field to a paged result list and the panels around
 * it. SetParts and Inject have to come before the first enable, because the one-time Initialize
 * builds the list controller from what they stored. From then on the field's two events drive
 * Search and ResetSearch, and the data resets of the current request drive the panels and the
 * count.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/responses/SearchResponse.h"
#include "src/ui/MultipageRequestScrollerController.h"
#include "src/ui/ScrollerControllerSettings.h"

namespace Platform {
class Container;
class Node;
class RecyclingScroller;
class ScrollRect;
class Text;
} // namespace Platform
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::Protocol {
class IGameClient;
}

namespace Orvane::Discovery {

class SearchInputField;

// The catalogue's search view: idle with the most-searched block, then one paged list of the
// submitted query's results with their number; nothing found brings the block back.
class SearchScreen final : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "SearchScreen";

    using ScrollerController = UI::MultipageRequestScrollerController<Protocol::SearchResponse, Protocol::ToonResource>;

    // The pointers are borrowed from the template and may be null; a missing one switches off its
    // part of the view.
    struct Parts {
        SearchInputField* searchInputField = nullptr;
        UI::ScrollerControllerSettings scrollerSettings;
        Platform::RecyclingScroller* scroller = nullptr;
        Platform::Text* searchResultsNumberText = nullptr;
        Platform::Node* searchResultsContainer = nullptr;
        Platform::ScrollRect* noSearchResultsScroll = nullptr;
        Platform::Node* noResultsContainer = nullptr;
    };
    // Template settings.
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Search(const std::string& query);
    void ResetSearch();

    ScrollerController* Controller() const { return _scrollerController.get(); }
    bool IsResultsShown() const;
    bool IsMostSearchedShown() const;
    // Also true while a search waits for its first data, so it does not prove that the total is 0.
    bool IsNothingFoundShown() const;
    bool IsCountShown() const;

private:
    void Initialize();
    void UpdateResultState();
    void UpdateCount();
    int Total() const;
    Platform::Node* ResultsNode() const;

    Parts _parts;
    Platform::Container* _container = nullptr;
    Protocol::IGameClient* _client = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    // Made once by Initialize and kept across disabling, so results survive until the next search,
    // a reset or destruction. Null without a scroller.
    std::unique_ptr<ScrollerController> _scrollerController;
    bool _isInitialized = false;
    Platform::Subscription _inputFinished;
    Platform::Subscription _searchCanceled;
    // Belongs to the request of the latest search and is replaced with it.
    Platform::Subscription _dataReset;
};

} // namespace Orvane::Discovery
