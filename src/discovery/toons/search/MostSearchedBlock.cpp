/*
 * Fills the search view with the most searched titles and a row of trending query buttons. Start()
 * sends one request for the "search" block, and OnResponse() passes its toons to the scroller and
 * its queries to RebuildQueries(). Tapping a query button runs that query through the search
 * field. Inject() has to come before Start(), which uses the container and client it stores.
 */
#include "src/discovery/toons/search/MostSearchedBlock.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/Text.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/requests/catalogue/GetBlocksRequest.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/toons/search/SearchInputField.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/helpers/TextButton.h"

namespace Orvane::Discovery {

// Does nothing without a container or template. Label and button are checked separately, so a
// template lacking one still gets the other set up.
void TextButtonsInstaller::AddButton(const std::string& text, std::function<void()> action)
{
    if (!_container || _buttonTemplate.empty())
        return;
    Platform::Node& node =
        Platform::TemplateRegistry::Shared().Instantiate(_buttonTemplate, _container, true, _diContainer);
    auto* button = node.GetComponent<UI::TextButton>();
    if (!button)
        return;
    if (button->TextComponent())
        button->TextComponent()->SetText(text);
    if (button->Button())
        button->Button()->onClick.Subscribe(std::move(action)).Release();
}

void MostSearchedBlock::Inject(Platform::Container& container)
{
    _container = &container;
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    _client = container.TryResolve<Protocol::IGameClient>();
}

void MostSearchedBlock::Start()
{
    // The scroller is optional: without it no controller is made, but the request still goes out
    // and the query buttons still appear.
    if (_parts.scroller) {
        Platform::Container* di = _container;
        _parts.scroller->SetInstantiator([di](std::string_view path, Platform::Node& parent) -> Platform::Node& {
            return Platform::TemplateRegistry::Shared().Instantiate(path, &parent, true, di);
        });
        _scrollerController = std::make_unique<UI::DataListScrollerController<Protocol::ToonResource>>(
            _parts.scrollerSettings, nullptr, _container, *_parts.scroller);
    }
    if (!_client) {
        Vessik::LogError("Unable to load the most searched titles: there is no client", LogChannel);
        return;
    }
    auto request = std::make_shared<Protocol::GetBlocksRequest>();
    request->slugs = {"search"};
    request->parseResponseInASeparateThread = true;
    _requestWrapper = std::make_unique<Protocol::RequestWrapper<Protocol::GetBlocksResponse>>(request, *_client,
                                                                                              _localizationManager);
    // The callback captures `this`, so the subscription must not outlive the block; OnDestroy()
    // resets it.
    _response = _requestWrapper->OnResponseOrNull().Subscribe(
        [this](std::shared_ptr<Protocol::GetBlocksResponse> response) { OnResponse(response); });
}

void MostSearchedBlock::OnDestroy()
{
    // The subscription goes first, so no response can reach the block while the rest is taken
    // down.
    _response.Reset();
    _requestWrapper.reset();
    _scrollerController.reset();
}

// A null response is handled like a missing block: the titles are cleared, the scroller gets null
// and a warning is logged.
void MostSearchedBlock::OnResponse(const std::shared_ptr<Protocol::GetBlocksResponse>& response)
{
    ++_responseCount;
    std::shared_ptr<Protocol::SearchResponseData> block;
    if (response && response->data && response->data->search && !response->data->search->empty() &&
        response->data->search->front())
        block = response->data->search->front()->data;
    _toons.clear();
    // True for a list that is present but empty, so the scroller can tell "no titles" from "no
    // list". Null entries are skipped: two toons and a null give two cells' data.
    _hasToons = block && block->toons;
    if (_hasToons)
        for (const auto& toon : *block->toons)
            if (toon)
                _toons.push_back(*toon);
    // The controller receives the address of `_toons`, not a temporary, so this call comes after
    // the list is complete.
    if (_scrollerController)
        _scrollerController->SetData(_hasToons ? &_toons : nullptr);
    _searchQueries = block ? block->searchQueries : std::nullopt;
    if (!block)
        Vessik::LogWarning("The search block is missing", LogChannel);
    RebuildQueries();
}

void MostSearchedBlock::RebuildQueries()
{
    // Without a query list, nothing changes, neither earlier buttons nor the trending container.
    // An empty list does clear the buttons.
    if (!_searchQueries || !_parts.textButtonsInstaller)
        return;
    // Old buttons go first, or a further response would add its queries after them.
    if (Platform::Node* container = _parts.textButtonsInstaller->Container())
        for (const auto& child : container->Children())
            child->Destroy();
    for (const std::string& query : *_searchQueries) {
        if (query.empty())
            continue;
        // The handler copies the pointer and the text, because `query` refers into
        // `_searchQueries`, which the next response replaces.
        SearchInputField* field = _parts.searchInputField;
        _parts.textButtonsInstaller->AddButton(query, [field, query] {
            if (field)
                field->OverrideInputAndSearch(query);
        });
    }
    if (_parts.trendingTopicsContainer && !_parts.trendingTopicsContainer->ActiveSelf())
        _parts.trendingTopicsContainer->SetActive(true);
}

} // namespace Orvane::Discovery
