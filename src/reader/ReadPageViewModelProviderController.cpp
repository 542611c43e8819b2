/*
 * Builds the reader's row list from the providers and answers lookups on it. Init hands the scope
 * to the providers, and Reload then rebuilds the rows, the episode index and the theme flags
 * together so that they describe the same list. Changes to the loaded episodes show up only after
 * another Reload.
 */
#include "src/reader/ReadPageViewModelProviderController.h"

#include "src/core/logging/Vessik.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {

void ReadPageViewModelProviderController::Init(const ReadPageViewModelScope& scope)
{
    // Kept by address, so the wrapper must outlive this object.
    _toonResourceWrapper = &scope.toonResourceWrapper;
    _indexer = ReadPageViewModelIndexer();
    _themeProvider.emplace(scope.toonResourceWrapper);
    for (const auto& provider : _providers)
        provider->Initialize(scope);
}

void ReadPageViewModelProviderController::Reload()
{
    _viewModels.clear();
    // Top-level rows get episode id 0, which the indexer reads as outside any episode.
    FillProviders(_providers, _viewModels, 0);
    _indexer.CalculateIndex(_viewModels);
    if (_themeProvider)
        _themeProvider->PopulateApplicability(_viewModels, _themeApplicability);
    else
        _themeApplicability.assign(_viewModels.size(), false);
}

int ReadPageViewModelProviderController::GetDataIndex(int episodeId, int contentIndex) const
{
    if (!_toonResourceWrapper || !_toonResourceWrapper->GetToonResource())
        return -1;
    // The type follows from the toon, so the same pair of numbers finds a slice in a comic and a
    // paragraph in a novel.
    const ReadPageViewModelId id = ReadPageViewModel::GenerateId(
        GetContentViewModelType(*_toonResourceWrapper->GetToonResource()), episodeId, contentIndex);
    for (std::size_t i = 0; i < _viewModels.size(); ++i)
        if (_viewModels[i].Id() == id)
            return static_cast<int>(i);
    return -1;
}

std::pair<int, int> ReadPageViewModelProviderController::GetContentIndex(int dataIndex) const
{
    return _indexer.GetContentIndex(dataIndex);
}

int ReadPageViewModelProviderController::GetLastSliceIndex(int episodeId) const
{
    int dataIndex = 0;
    if (!_indexer.TryGetLastContentIndex(episodeId, dataIndex)) {
        Vessik::LogError("Unable to get last content index, there is no episode data", LogChannel);
        return 0;
    }
    // A row position in the whole list, not a content index: paragraphs in rows 3 and 4 give 4.
    return dataIndex;
}

int ReadPageViewModelProviderController::GetEpisodeEndMessageItemIndex(int currentEpisodeId) const
{
    for (std::size_t i = 0; i < _viewModels.size(); ++i)
        if (_viewModels[i].Type() == ReadPageViewModelType::EndMessage &&
            _viewModels[i].EpisodeId() == currentEpisodeId)
            return static_cast<int>(i);
    return -1;
}

bool ReadPageViewModelProviderController::IsDataIndexTheLastContentItem(int dataIndex) const
{
    if (dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _viewModels.size())
        return false;
    // Checked first because the line below reads the row after this one.
    if (static_cast<std::size_t>(dataIndex) + 1 == _viewModels.size())
        return true;
    return !_viewModels[static_cast<std::size_t>(dataIndex) + 1].IsContent();
}

} // namespace Orvane::Reader
