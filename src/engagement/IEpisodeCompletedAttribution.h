#pragma once

namespace Orvane::Analytics {

// The attribution service's accumulated "episode completed" events.
class IEpisodeCompletedAttribution {
public:
    virtual ~IEpisodeCompletedAttribution() = default;
    // Counts the episode once per account when the progress reaches the completion threshold and
    // reports the running count at its steps.
    virtual void SendEpisodeCompletedAccumulatedEventIfRequired(int episodeId, float normalizedProgress) = 0;
};

} // namespace Orvane::Analytics
