/*
 * Holds a feed's state from configuration to displayed views and gives read access to it. SetParts
 * and Construct have to supply the scene references and services before setup begins, because
 * setup reads them once and isn't repeated. After it, each answer rebuilds the block views, while
 * the request and the navigation buttons stay. Pointers to nodes, components and services are
 * plain and not owned, so RemoveBlocks has to drop them along with the views they point to.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/records/responses/GetBlocksResponse.h"
#include "src/backend/requests/RequestWrapper.h"
#include "src/core/config/records/HomeTabConfig.h"
#include "src/discovery/home/HomeTabBlocksSettings.h"
#include "src/screens/tabs/ITabFocusEventsListener.h"

namespace Platform {
class Container;
class Node;
class ScrollRect;
} // namespace Platform
namespace Orvane::Protocol {
class GetBlocksRequest;
class IGameClient;
} // namespace Orvane::Protocol
namespace Orvane::UI {
class ScrollRectRefreshIndicator;
}

namespace Orvane::Discovery {

class HomeTabBlock;
class HomeTabNavigationButton;
class HomeTabToonsCarousel;

// One category feed of the home tab: the configured slugs in order, each shown by the view its
// server block (or its simple-block entry) names; rebuilt from nothing on every answer.
class HomeTabCategoryTab : public Platform::Component, public ITabFocusEventsListener {
public:
    static constexpr std::string_view LogChannel = "HomeTabCategoryTab";
    static constexpr std::string_view TooManyBannerCarousels =
        "There are more HomeTabBannersCarouselBlock instances than banners data for them in config or banners in "
        "config are empty";
    static constexpr float ScrollToBlockSeconds = 0.1f;

    // Scene references; each pointer may be null, and the feed then goes without that piece.
    struct Parts {
        HomeTabBlocksSettings blocksSettings;
        Protocol::ToonTypeFlags contentType = Protocol::ToonTypeFlags::All;
        Platform::ScrollRect* scrollRect = nullptr;
        UI::ScrollRectRefreshIndicator* refreshIndicator = nullptr;
        Platform::Node* blocksRoot = nullptr;
        HomeTabToonsCarousel* carousel = nullptr;
        Platform::Node* navigationButtonsContainer = nullptr;
        Platform::Node* navigationButtonsRoot = nullptr;
        std::string navigationButtonTemplate;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    // Any of these may be null: no client means no request, no instantiator means no navigation
    // buttons.
    void Construct(Platform::Container* instantiator, Protocol::IGameClient* client,
                   Localization::ILocalizationManager* localizationManager)
    {
        _instantiator = instantiator;
        _client = client;
        _localizationManager = localizationManager;
    }
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // May be called before or after Start. A call after setup replaces the config and simple slugs
    // used by the next rebuild, but keeps the request and the buttons.
    void Init(const CategoryConfig& config, const std::vector<SimpleTemplateIdForSlugs>& simpleTemplateIdsForSlugs);
    void OnTabFocusEnter() override;
    void OnTabFocusLeave() override;
    void ScrollToBlock(const std::string& blockSlug);

    // Null when the parts name no scroll view.
    Platform::ScrollRect* BaseScrollRect() const { return _parts.scrollRect; }
    Protocol::ToonTypeFlags ContentType() const { return _parts.contentType; }
    bool IsInitialized() const { return _isInitialized; }
    // Null until setup has run with a client.
    const std::shared_ptr<Protocol::GetBlocksRequest>& Request() const { return _request; }
    // In creation order.
    const std::vector<std::pair<std::string, Platform::Node*>>& CreatedViews() const { return _createdViews; }
    const std::map<std::string, HomeTabBlock*>& InstantiatedBlocks() const { return _instantiatedBlocks; }
    const std::map<std::string, Platform::Node*>& InstantiatedSimpleBlocks() const { return _instantiatedSimpleBlocks; }
    const std::vector<std::pair<std::string, HomeTabNavigationButton*>>& NavigationButtons() const
    {
        return _navigationButtons;
    }
    bool HasDataToSetWhenEnabled() const { return _hasDataToSetWhenEnabled; }
    const Parts& GetParts() const { return _parts; }

    // The slugs the category asks the server for: its blocks without the simple ones.
    static std::vector<std::string> RequestedSlugs(const CategoryConfig& config,
                                                   const std::unordered_map<std::string, std::string>& simpleSlugs);

private:
    // Tests neither _isInitialized nor _config itself; the callers make sure of both first.
    void InitInternal();
    void OnResponseOrNull(std::shared_ptr<Protocol::GetBlocksResponse> response);
    void RemoveBlocks();
    void BuildBlocks(const std::shared_ptr<Protocol::GetBlocksResponse>& response);
    Platform::Node* CreateUnderBlocksRoot(const std::string& templatePath);
    void AddFocusListeners(Platform::Node& view);
    void RemoveFocusListeners(Platform::Node& view);
    void UpdateNavigationRow();

    Parts _parts;
    Platform::Container* _instantiator = nullptr;
    Protocol::IGameClient* _client = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    std::optional<CategoryConfig> _config;
    bool _isInitialized = false;
    std::shared_ptr<Protocol::GetBlocksRequest> _request;
    std::unique_ptr<Protocol::RequestWrapper<Protocol::GetBlocksResponse>> _requestWrapper;
    // Block type to template path, filled once at setup; when a type is listed twice, the first
    // path stays.
    std::unordered_map<std::string, std::string> _blockTypesToTemplates;
    std::unordered_map<std::string, std::string> _blockTypesToSimpleTemplates;
    // Slug to template id, the first step towards a simple view; _blockTypesToSimpleTemplates then
    // turns the id into a path.
    std::unordered_map<std::string, std::string> _simpleBlockSlugsToTemplateIds;
    // Keyed by slug, so a slug configured twice keeps only its last view here, while _createdViews
    // holds both.
    std::map<std::string, HomeTabBlock*> _instantiatedBlocks;
    std::map<std::string, Platform::Node*> _instantiatedSimpleBlocks;
    // Drives the cleanup: RemoveBlocks destroys what is listed here, including views that lost
    // their map entry to a repeated slug.
    std::vector<std::pair<std::string, Platform::Node*>> _createdViews;
    // Listeners found on the recorded views, in creation order; refused views add none.
    std::vector<ITabFocusEventsListener*> _focusEventsListeners;
    // Filled once at setup in config order; answers only switch the buttons on and off.
    std::vector<std::pair<std::string, HomeTabNavigationButton*>> _navigationButtons;
    std::vector<Platform::Subscription> _navigationClicks;
    bool _hasDataToSetWhenEnabled = false;
    std::shared_ptr<Protocol::GetBlocksResponse> _dataToSetWhenEnabled;
    Platform::Subscription _responseSubscription;
    Platform::Subscription _refreshSubscription;
};

} // namespace Orvane::Discovery
