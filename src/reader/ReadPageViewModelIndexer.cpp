/*
 * Groups a flat list of rows into consecutive runs per episode and answers position queries from
 * those runs. CalculateIndex must run first, and again after the list changes, because the stored
 * positions refer to the list it was given. Lookups by data index scan the runs in list order,
 * while lookups by episode id go through a map into the same vector.
 */
#include "src/reader/ReadPageViewModelIndexer.h"

#include <optional>
#include <string>

#include "src/core/logging/Vessik.h"

namespace Orvane::Reader {

void ReadPageViewModelIndexer::CalculateIndex(const std::vector<ReadPageViewModel>& viewModels)
{
    _episodeData.clear();
    _episodeDataById.clear();
    std::optional<EpisodeData> open;
    for (std::size_t i = 0; i < viewModels.size(); ++i) {
        const ReadPageViewModel& row = viewModels[i];
        const int index = static_cast<int>(i);
        // Id 0 marks a row outside any episode. It closes the open run, so ids 0, 101, 101, 0 give
        // episode 101 the range 1 to 2.
        if (row.EpisodeId() == 0) {
            if (open) {
                open->endIndex = index - 1;
                _episodeData.push_back(*open);
                open.reset();
            }
            continue;
        }
        if (!open || open->episodeId != row.EpisodeId()) {
            if (open) {
                open->endIndex = index - 1;
                _episodeData.push_back(*open);
            }
            open = EpisodeData{row.EpisodeId(), index, index, -1, -1};
        }
        if (row.IsContent()) {
            open->lastContentIndex = index;
            if (open->firstContentIndex < 0)
                open->firstContentIndex = index;
        }
    }
    if (open) {
        open->endIndex = static_cast<int>(viewModels.size()) - 1;
        _episodeData.push_back(*open);
    }
    // The map holds positions in the vector, not pointers, so the indexer can be copied or
    // assigned. emplace keeps the first run if an id occurs twice.
    for (std::size_t i = 0; i < _episodeData.size(); ++i)
        _episodeDataById.emplace(_episodeData[i].episodeId, i);
}

namespace {
// An episode without content rows has only content index 0.
int LastContent(const ReadPageViewModelIndexer::EpisodeData& data)
{
    return data.firstContentIndex < 0 ? 0 : data.lastContentIndex - data.firstContentIndex;
}
} // namespace

std::pair<int, int> ReadPageViewModelIndexer::GetContentIndex(int dataIndex) const
{
    if (_episodeData.empty()) {
        Vessik::LogError("Unable to find content data, indices are not calculated", LogChannel);
        return {0, 0};
    }
    const EpisodeData& first = _episodeData.front();
    if (dataIndex < first.startIndex)
        return {first.episodeId, 0};
    const EpisodeData& last = _episodeData.back();
    if (dataIndex > last.endIndex)
        return {last.episodeId, LastContent(last)};
    for (const EpisodeData& data : _episodeData) {
        if (dataIndex < data.startIndex || dataIndex > data.endIndex)
            continue;
        // Rows above the content, such as the title, count as content index 0.
        if (data.firstContentIndex < 0 || dataIndex < data.firstContentIndex)
            return {data.episodeId, 0};
        if (dataIndex > data.lastContentIndex)
            return {data.episodeId, LastContent(data)};
        // Works because content rows are consecutive: with the first at 3, row 4 gives 1.
        return {data.episodeId, dataIndex - data.firstContentIndex};
    }
    Vessik::LogError("Unable to find content data, dataIndex = " + std::to_string(dataIndex), LogChannel);
    return {0, 0};
}

bool ReadPageViewModelIndexer::TryGetLastContentIndex(int episodeId, int& dataIndex) const
{
    const auto it = _episodeDataById.find(episodeId);
    if (it == _episodeDataById.end()) {
        dataIndex = 0;
        return false;
    }
    // -1 with a true result when the episode has rows but no content.
    dataIndex = _episodeData[it->second].lastContentIndex;
    return true;
}

} // namespace Orvane::Reader
