/*
 * Runs a catalogue search and switches the view between its idle, searching, found and
 * nothing-found states. The input field's finished event leads to Search, which gives the scroller
 * controller a new paged request; each data reset of that request then updates the panels and the
 * count. The cancel event leads to ResetSearch, which returns to the idle view. The state is held
 * in the nodes' active flags rather than in a variable of its own.
 */
#include "src/discovery/toons/search/SearchScreen.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/requests/catalogue/SearchRequest.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/toons/search/SearchInputField.h"

namespace Orvane::Discovery {

void SearchScreen::Inject(Platform::Container& container)
{
    _container = &container;
    _client = container.TryResolve<Protocol::IGameClient>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

// Null without a scroller. Search uses it unchecked because its controller exists only when there
// is a scroller.
Platform::Node* SearchScreen::ResultsNode() const
{
    return _parts.scroller ? &_parts.scroller->GetNode() : nullptr;
}

void SearchScreen::Initialize()
{
    _isInitialized = true;
    if (_parts.noSearchResultsScroll)
        _parts.noSearchResultsScroll->GetNode().SetActive(true);
    if (_parts.noResultsContainer)
        _parts.noResultsContainer->SetActive(false);
    // Without a scroller no controller is made, and a later Search logs an error and leaves the
    // view as it is.
    if (!_parts.scroller)
        return;
    // The pointer is copied so that the instantiator does not capture the screen itself.
    Platform::Container* di = _container;
    _parts.scroller->SetInstantiator([di](std::string_view path, Platform::Node& parent) -> Platform::Node& {
        return Platform::TemplateRegistry::Shared().Instantiate(path, &parent, true, di);
    });
    _scrollerController =
        std::make_unique<ScrollerController>(_parts.scrollerSettings, nullptr, _container, *_parts.scroller);
    ResultsNode()->SetActive(false);
}

void SearchScreen::OnEnable()
{
    if (!_isInitialized)
        Initialize();
    if (_parts.searchInputField) {
        _inputFinished =
            _parts.searchInputField->OnInputFinished().Subscribe([this](const std::string& query) { Search(query); });
        _searchCanceled = _parts.searchInputField->OnSearchCanceled().Subscribe([this] { ResetSearch(); });
    }
    UpdateCount();
}

void SearchScreen::OnDisable()
{
    _inputFinished.Reset();
    _searchCanceled.Reset();
}

void SearchScreen::OnDestroy()
{
    // The subscription goes first, since it was taken from a request reached through the
    // controller.
    _dataReset.Reset();
    _scrollerController.reset();
}

void SearchScreen::Search(const std::string& query)
{
    if (!_scrollerController || !_client) {
        Vessik::LogError("Unable to search: the result list or the client is missing", LogChannel);
        return;
    }
    if (_parts.noSearchResultsScroll)
        _parts.noSearchResultsScroll->GetNode().SetActive(false);
    // Shown from the start of the search, not just for an empty result. The first data reset hides
    // it again if the total is not 0.
    if (_parts.noResultsContainer)
        _parts.noResultsContainer->SetActive(true);
    // Dropped before the request is replaced, so that a late reset of the previous request cannot
    // change the view of this one.
    _dataReset.Reset();
    if (!ResultsNode()->ActiveSelf())
        ResultsNode()->SetActive(true);
    auto request = std::make_shared<Protocol::SearchRequest>(query);
    request->includeFlags = Protocol::ToonIncludeFlags::Media | Protocol::ToonIncludeFlags::Tags;
    if (_localizationManager)
        request->SetLocale(_localizationManager->CurrentLanguageCode());
    request->parseResponseInASeparateThread = true;
    _scrollerController->SetMultipageRequest(ScrollerController::Request::Create(request, *_client));
    _dataReset = _scrollerController->MultipageRequest()->OnDataReset().Subscribe([this] {
        UpdateResultState();
        UpdateCount();
    });
    // Updated now as well as on each reset, so the number follows the new request and not the one
    // before.
    UpdateCount();
}

// Without a request the total is -1, which keeps "not searched yet" apart from 0, "nothing found".
int SearchScreen::Total() const
{
    return _scrollerController && _scrollerController->MultipageRequest()
               ? _scrollerController->MultipageRequest()->Total()
               : -1;
}

void SearchScreen::UpdateResultState()
{
    if (_parts.noSearchResultsScroll)
        _parts.noSearchResultsScroll->SetVerticalNormalizedPosition(1);
    // A total of 0 shows both the message and the most-searched block; a total of 5 hides both.
    const bool nothing = Total() == 0;
    if (_parts.noResultsContainer)
        _parts.noResultsContainer->SetActive(nothing);
    if (_parts.noSearchResultsScroll)
        _parts.noSearchResultsScroll->GetNode().SetActive(nothing);
}

void SearchScreen::UpdateCount()
{
    const int total = Total();
    // The list must be active as well: after ResetSearch the controller still holds its last
    // request, whose total may be above 0.
    const bool shown = total > 0 && ResultsNode() && ResultsNode()->ActiveSelf();
    if (_parts.searchResultsContainer)
        _parts.searchResultsContainer->SetActive(shown);
    if (shown && _parts.searchResultsNumberText)
        _parts.searchResultsNumberText->SetText(std::to_string(total));
}

void SearchScreen::ResetSearch()
{
    _dataReset.Reset();
    // The list has to be hidden before UpdateCount runs, because its active flag is what takes the
    // old number away.
    if (ResultsNode())
        ResultsNode()->SetActive(false);
    UpdateCount();
    if (_parts.noSearchResultsScroll)
        _parts.noSearchResultsScroll->GetNode().SetActive(true);
    if (_parts.noResultsContainer)
        _parts.noResultsContainer->SetActive(false);
}

bool SearchScreen::IsResultsShown() const
{
    return ResultsNode() && ResultsNode()->ActiveSelf();
}

bool SearchScreen::IsMostSearchedShown() const
{
    return _parts.noSearchResultsScroll && _parts.noSearchResultsScroll->GetNode().ActiveSelf();
}

bool SearchScreen::IsNothingFoundShown() const
{
    return _parts.noResultsContainer && _parts.noResultsContainer->ActiveSelf();
}

bool SearchScreen::IsCountShown() const
{
    return _parts.searchResultsContainer && _parts.searchResultsContainer->ActiveSelf();
}

} // namespace Orvane::Discovery
