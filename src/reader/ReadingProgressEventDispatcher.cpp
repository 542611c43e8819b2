/*
 * Remembers the last progress value reported for each episode id and passes every report with an
 * episode on to the subscribers. Dispatching fills the map that the lookup reads, and the
 * profile's change event empties it.
 */
#include "src/reader/ReadingProgressEventDispatcher.h"

#include "src/backend/identity/IUserProfile.h"

namespace Orvane::Reader {

ReadingProgressEventDispatcher::ReadingProgressEventDispatcher(Login::IUserProfile& userProfile)
    : _userChanged(userProfile.OnUserChanged().Subscribe([this] { _progressByEpisodeIdMap.clear(); }))
{
}

void ReadingProgressEventDispatcher::DispatchReadingProgress(const std::shared_ptr<Protocol::EpisodeResource>& episode,
                                                             int lastSlice, float normalizedProgress)
{
    if (!episode)
        return;
    // Stored before the event, so a handler that looks the episode up already gets the new value.
    _progressByEpisodeIdMap[episode->id] = normalizedProgress;
    _onReadingProgressChanged.Invoke(episode, lastSlice, normalizedProgress);
}

bool ReadingProgressEventDispatcher::TryGetProgressByEpisodeId(int episodeId, float& progress) const
{
    const auto it = _progressByEpisodeIdMap.find(episodeId);
    if (it == _progressByEpisodeIdMap.end()) {
        // The output is written on a miss too; only the return value tells an unknown episode from
        // one reported at 0.
        progress = 0.0f;
        return false;
    }
    progress = it->second;
    return true;
}

void ReadingProgressEventDispatcher::Dispose()
{
    _userChanged.Reset();
    _onReadingProgressChanged.Clear();
}

} // namespace Orvane::Reader
