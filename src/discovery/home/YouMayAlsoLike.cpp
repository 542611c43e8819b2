/*
 * Fetches one block of recommended titles and shows it as a row of cards. SetContentType decides
 * whether anything changed; if so, Rebuild drops the running request, empties the row and asks for
 * the slug the config gives the content type. The answer returns through OnResponseOrNull, which
 * removes the excluded title, fills the row and signals when nothing is left.
 */
#include "src/discovery/home/YouMayAlsoLike.h"

#include "platform/di/Container.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/requests/catalogue/GetBlocksRequest.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/localization/ILocalizationManager.h"

namespace Orvane::Discovery {

void YouMayAlsoLike::Inject(Platform::Container& container)
{
    Construct(&container, container.TryResolve<Localization::ILocalizationManager>(),
              container.TryResolve<Protocol::IGameClient>(), container.TryResolve<Config::GameBalanceController>());
}

void YouMayAlsoLike::Awake()
{
    ReadConfig();
}

void YouMayAlsoLike::OnDestroy()
{
    DisposeRequest();
}

// Called from Awake and again from SetContentType, so a config that was not available at first is
// picked up later; once found it is kept.
void YouMayAlsoLike::ReadConfig()
{
    if (!_config && _gameBalanceController)
        _config = _gameBalanceController->GetConfig<YouMayAlsoLikeConfig>(ConfigKey);
}

std::string YouMayAlsoLike::GetSlug(const YouMayAlsoLikeConfig& config,
                                    std::optional<Protocol::ToonTypeSingle> toonType)
{
    if (!toonType)
        return config.all;
    switch (*toonType) {
    case Protocol::ToonTypeSingle::Comic:
        return config.toons;
    case Protocol::ToonTypeSingle::Novel:
        return config.novels;
    case Protocol::ToonTypeSingle::Show:
        return config.shows;
    case Protocol::ToonTypeSingle::Audio:
        return config.audio;
    }
    // Reached only by a value outside the enumerators above, which gets the same slug as no type
    // at all.
    return config.all;
}

HomeCardsRow<Protocol::ToonResource>* YouMayAlsoLike::ScrollerController()
{
    if (!_scrollerController)
        _scrollerController =
            std::make_unique<HomeCardsRow<Protocol::ToonResource>>(_listContent, _cardTemplate, _container);
    return _scrollerController.get();
}

void YouMayAlsoLike::SetContentType(std::optional<Protocol::ToonTypeSingle> toonType, std::optional<int> excludedToonId)
{
    ReadConfig();
    // With a request in place, repeating (Comic, 7) returns early and keeps the current row, while
    // (Novel, 7) or (Comic, 8) rebuilds. Without one, even identical arguments rebuild.
    if (_requestWrapper && excludedToonId == _excludedToonId) {
        const bool sameType = toonType == _toonType;
        _toonType = toonType;
        if (sameType)
            return;
    } else {
        _toonType = toonType;
        _excludedToonId = excludedToonId;
    }
    Rebuild();
}

void YouMayAlsoLike::DisposeRequest()
{
    // The subscription goes before the wrapper whose event it listens to; its callback captures
    // this, so it must not outlive the component.
    _response.Reset();
    _requestWrapper.reset();
}

void YouMayAlsoLike::Rebuild()
{
    DisposeRequest();
    // Clears the old titles at once, which also raises OnResponseNull before the new request
    // exists. Listeners therefore hear it on each rebuild, not just after an empty answer.
    OnResponseOrNull(nullptr);
    if (!_client)
        return;
    _request = std::make_shared<Protocol::GetBlocksRequest>();
    _request->parseResponseInASeparateThread = true;
    _request->slugs = {_config ? GetSlug(*_config, _toonType) : std::string()};
    _requestWrapper = std::make_unique<Protocol::RequestWrapper<Protocol::GetBlocksResponse>>(_request, *_client,
                                                                                              _localizationManager);
    _response = _requestWrapper->OnResponseOrNull().Subscribe(
        [this](std::shared_ptr<Protocol::GetBlocksResponse> response) { OnResponseOrNull(response); });
}

void YouMayAlsoLike::OnResponseOrNull(const std::shared_ptr<Protocol::GetBlocksResponse>& response)
{
    Protocol::RecordList<Protocol::ToonResource> titles;
    if (response && response->data && response->data->spotlight && !response->data->spotlight->empty()) {
        const auto& block = response->data->spotlight->front();
        if (block && block->data)
            titles = block->data->toons;
    }
    // Null entries are kept here. With 7 excluded, titles 7 and 9 leave 9; a block holding only 7
    // becomes empty and raises OnResponseNull below.
    if (_excludedToonId && titles)
        std::erase_if(*titles, [&](const auto& toon) { return toon && toon->id == *_excludedToonId; });
    _toonResources = titles;
    ScrollerController()->SetData(_toonResources);
    if (!_toonResources || _toonResources->empty())
        OnResponseNull.Invoke();
}

} // namespace Orvane::Discovery
