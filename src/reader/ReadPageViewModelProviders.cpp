/*
 * Turns the provider tree into rows. FillProviders walks a list of providers in order, lets each
 * append to the shared vector and adds a separator where one is asked for. The episode provider
 * calls it again for its nested providers, once per loaded episode, passing that episode's id
 * down. Providers that read the toon or the item counts keep pointers taken in Initialize and add
 * nothing until it has run.
 */
#include "src/reader/ReadPageViewModelProviders.h"

#include "src/core/logging/Vessik.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {

namespace {
// False without a toon, as is IsComic, so neither slices nor paragraphs are added then.
bool IsNovel(const ToonResourceWrapper& wrapper)
{
    const auto& toon = wrapper.GetToonResource();
    return toon && toon->type == Protocol::ToonResource::NovelType;
}
bool IsComic(const ToonResourceWrapper& wrapper)
{
    const auto& toon = wrapper.GetToonResource();
    return toon && toon->type == Protocol::ToonResource::ComicType;
}
} // namespace

void FillProviders(const ReadPageViewModelProviders& providers, std::vector<ReadPageViewModel>& items, int episodeId)
{
    for (const auto& provider : providers) {
        // Comparing sizes tells whether the provider added anything; one that added no rows gets
        // no separator, so a condition that fails leaves no stray spacing.
        const std::size_t before = items.size();
        provider->Fill(items, episodeId);
        if (items.size() > before && provider->RequiresSeparatorAfter())
            items.emplace_back(ReadPageViewModelType::Separator, episodeId, 0);
    }
}

void ReadPageViewModelProvider::Fill(std::vector<ReadPageViewModel>& items, int episodeId) const
{
    items.emplace_back(_viewModelType, episodeId, 0);
}

void ReadPageViewModelConditionalProvider::Initialize(const ReadPageViewModelScope& scope)
{
    if (_condition)
        _condition->Initialize(scope);
}

void ReadPageViewModelConditionalProvider::Fill(std::vector<ReadPageViewModel>& items, int episodeId) const
{
    if (_condition && _condition->IsTrue())
        items.emplace_back(_viewModelType, episodeId, 0);
}

void ReadPageEpisodeViewModelProvider::Initialize(const ReadPageViewModelScope& scope)
{
    _toonResourceWrapper = &scope.toonResourceWrapper;
    for (const auto& provider : _providers)
        provider->Initialize(scope);
}

// The passed id is unused: nested rows carry the id of their own episode.
void ReadPageEpisodeViewModelProvider::Fill(std::vector<ReadPageViewModel>& items, int) const
{
    if (!_toonResourceWrapper)
        return;
    const bool separate = _insertSeparatorBetweenEpisodesForNovels && IsNovel(*_toonResourceWrapper);
    bool first = true;
    for (const auto& episode : _toonResourceWrapper->LoadedEpisodes()) {
        const int id = episode ? episode->id : 0;
        // For loaded episodes 100 and 101 this adds a single separator, carrying id 101, so it
        // belongs to the episode it opens.
        if (!first && separate)
            items.emplace_back(ReadPageViewModelType::Separator, id, 0);
        first = false;
        FillProviders(_providers, items, id);
    }
}

void ReadPageSliceViewModelProvider::Initialize(const ReadPageViewModelScope& scope)
{
    _toonResourceWrapper = &scope.toonResourceWrapper;
    _requestController = &scope.requestController;
}

void ReadPageSliceViewModelProvider::Fill(std::vector<ReadPageViewModel>& items, int episodeId) const
{
    // Initialize sets both pointers together, so this null test also covers _requestController.
    if (!_toonResourceWrapper || !IsComic(*_toonResourceWrapper))
        return;
    const int count = _requestController->GetItemsCount(episodeId);
    for (int i = 0; i < count; ++i)
        items.emplace_back(ReadPageViewModelType::PageSlice, episodeId, i);
}

void ReadPageParagraphViewModelProvider::Initialize(const ReadPageViewModelScope& scope)
{
    _toonResourceWrapper = &scope.toonResourceWrapper;
    _requestController = &scope.requestController;
}

void ReadPageParagraphViewModelProvider::Fill(std::vector<ReadPageViewModel>& items, int episodeId) const
{
    if (!_toonResourceWrapper || !IsNovel(*_toonResourceWrapper))
        return;
    // Both frame rows are added even when the count is 0. They have equal type, id and content
    // index, hence one identity.
    items.emplace_back(ReadPageViewModelType::Separator, episodeId, 0);
    const int count = _requestController->GetItemsCount(episodeId);
    for (int i = 0; i < count; ++i)
        items.emplace_back(ReadPageViewModelType::Paragraph, episodeId, i);
    items.emplace_back(ReadPageViewModelType::Separator, episodeId, 0);
}

void ReadPageNextEpisodeButtonViewModelProvider::Initialize(const ReadPageViewModelScope& scope)
{
    _toonResourceWrapper = &scope.toonResourceWrapper;
}

void ReadPageNextEpisodeButtonViewModelProvider::Fill(std::vector<ReadPageViewModel>& items, int episodeId) const
{
    if (!_toonResourceWrapper)
        return;
    if (!_toonResourceWrapper->GetEpisode(episodeId)) {
        Vessik::LogError("Current episode unexpectedly null", LogChannel);
        return;
    }
    std::shared_ptr<Protocol::EpisodeResource> next;
    // The row carries the current episode's id, not the next one's. With 100 and 101 loaded out of
    // three episodes it appears once, under 101, because the episode after 100 is already loaded.
    if (_toonResourceWrapper->TryGetNextEpisode(episodeId, next) && next &&
        !_toonResourceWrapper->IsEpisodeLoaded(next->id))
        items.emplace_back(ReadPageViewModelType::NextEpisodeButton, episodeId, 0);
}

} // namespace Orvane::Reader
