#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/responses/GetBlocksResponse.h"
#include "src/backend/requests/RequestWrapper.h"
#include "src/ui/DataListScrollerController.h"
#include "src/ui/ScrollerControllerSettings.h"

namespace Platform {
class Container;
class Node;
class RecyclingScroller;
} // namespace Platform
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::Protocol {
class IGameClient;
}

namespace Orvane::Discovery {

class SearchInputField;

// Adds literal text buttons to a container.
class TextButtonsInstaller final : public Platform::Component {
public:
    // Template settings.
    void SetParts(std::string buttonTemplate, Platform::Node* container)
    {
        _buttonTemplate = std::move(buttonTemplate);
        _container = container;
    }
    void Inject(Platform::Container& container) override { _diContainer = &container; }

    Platform::Node* Container() const { return _container; }
    // The text is shown as it is, not localized.
    void AddButton(const std::string& text, std::function<void()> action);

private:
    std::string _buttonTemplate;
    Platform::Node* _container = nullptr;
    Platform::Container* _diContainer = nullptr;
};

// What search shows before a search and when one finds nothing: the back end's "search" block,
// its titles and a row of trending queries that search when tapped.
class MostSearchedBlock final : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "MostSearchedBlock";

    struct Parts {
        UI::ScrollerControllerSettings scrollerSettings;
        Platform::RecyclingScroller* scroller = nullptr;
        TextButtonsInstaller* textButtonsInstaller = nullptr;
        Platform::Node* trendingTopicsContainer = nullptr;
        SearchInputField* searchInputField = nullptr;
    };
    // Template settings.
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;

    void OnResponse(const std::shared_ptr<Protocol::GetBlocksResponse>& response);
    const std::optional<std::vector<std::string>>& SearchQueries() const { return _searchQueries; }
    const std::vector<Protocol::ToonResource>* Toons() const { return _hasToons ? &_toons : nullptr; }
    // How many answers (or failures) of the blocks request have arrived.
    int ResponseCount() const { return _responseCount; }

private:
    void RebuildQueries();

    Parts _parts;
    Platform::Container* _container = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    Protocol::IGameClient* _client = nullptr;
    std::unique_ptr<Protocol::RequestWrapper<Protocol::GetBlocksResponse>> _requestWrapper;
    std::unique_ptr<UI::DataListScrollerController<Protocol::ToonResource>> _scrollerController;
    std::vector<Protocol::ToonResource> _toons;
    bool _hasToons = false;
    int _responseCount = 0;
    std::optional<std::vector<std::string>> _searchQueries;
    Platform::Subscription _response;
};

} // namespace Orvane::Discovery
