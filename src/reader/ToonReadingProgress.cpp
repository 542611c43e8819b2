/*
 * Derives the episode to continue with and the finished share from the server's progress data.
 */
#include "src/reader/ToonReadingProgress.h"

namespace Orvane::Reader {

ToonReadingProgress::ToonReadingProgress(const Protocol::ToonProgressData& data)
    : _episodeProgressDataItems(data.episodeProgress)
{
    // The last entry of the list wins over nextEpisode; 0 means neither was there.
    if (_episodeProgressDataItems && !_episodeProgressDataItems->empty())
        _episodeIdToRead = _episodeProgressDataItems->back().episodeId;
    else
        _episodeIdToRead = data.nextEpisode.value_or(0);
    // The casts avoid integer division: 3 finished of 12 gives 0.25, not 0. A total of 0 gives 0
    // instead of dividing by it.
    _finishedEpisodesProgress =
        data.episodesTotal > 0 ? static_cast<float>(data.finishedEpisodeCount) / static_cast<float>(data.episodesTotal)
                               : 0.0f;
}

} // namespace Orvane::Reader
