#pragma once

namespace Orvane::Analytics {

// The attribution service's accumulated episode events.
class IAppsFlyerAnalytics {
public:
    virtual ~IAppsFlyerAnalytics() = default;
    // Counts the episode as started once per account and reports the running count at its steps.
    virtual void SendEpisodeStartedAccumulatedEventIfRequired(int episodeId) = 0;
};

} // namespace Orvane::Analytics
