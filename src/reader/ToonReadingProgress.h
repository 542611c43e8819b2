#pragma once

#include <optional>
#include <vector>

#include "src/backend/records/ToonProgressData.h"

namespace Orvane::Reader {

// A title's reading progress as the app keeps it: the server's per-episode list, the episode
// to continue with and the share of finished episodes.
class ToonReadingProgress {
public:
    explicit ToonReadingProgress(const Protocol::ToonProgressData& data);

    // Absent when the server sent no list.
    const std::optional<std::vector<Protocol::EpisodeProgressData>>& EpisodeProgressDataItems() const
    {
        return _episodeProgressDataItems;
    }
    int EpisodeIdToRead() const { return _episodeIdToRead; }
    float FinishedEpisodesProgress() const { return _finishedEpisodesProgress; }

private:
    std::optional<std::vector<Protocol::EpisodeProgressData>> _episodeProgressDataItems;
    int _episodeIdToRead = 0;
    float _finishedEpisodesProgress = 0.0f;
};

} // namespace Orvane::Reader
