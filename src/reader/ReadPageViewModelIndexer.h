#pragma once

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src/reader/ReadPageViewModel.h"

namespace Orvane::Reader {

// Maps a row's data index to its episode and content index and back. Every episode's rows
// are consecutive, and so are its content rows.
class ReadPageViewModelIndexer {
public:
    static constexpr std::string_view LogChannel = "ReadPageViewModelIndexer";

    struct EpisodeData {
        int episodeId = 0;
        int startIndex = 0;
        int endIndex = 0;
        // Data indices of the first and last content row; -1 when there is none.
        int firstContentIndex = -1;
        int lastContentIndex = -1;
    };

    void CalculateIndex(const std::vector<ReadPageViewModel>& viewModels);
    std::pair<int, int> GetContentIndex(int dataIndex) const;
    // The data index of the episode's last content row; false when the episode has no rows.
    bool TryGetLastContentIndex(int episodeId, int& dataIndex) const;
    const std::vector<EpisodeData>& Episodes() const { return _episodeData; }

private:
    std::vector<EpisodeData> _episodeData;
    std::unordered_map<int, std::size_t> _episodeDataById;
};

} // namespace Orvane::Reader
