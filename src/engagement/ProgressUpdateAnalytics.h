/*
 * Declares the sender behind the progress update interface, which puts an episode's content
 * parameters in front of the caller's own.
 */
#pragma once

#include "src/engagement/IProgressUpdateAnalytics.h"

namespace Orvane::Analytics {

class IAnalyticsController;

class ProgressUpdateAnalytics final : public IProgressUpdateAnalytics {
public:
    explicit ProgressUpdateAnalytics(IAnalyticsController& analyticsController)
        : _analyticsController(analyticsController)
    {
    }

    void SendProgressUpdateEvent(const Protocol::EpisodeResource& episode,
                                 const std::vector<EventParameter>& parameters) override;

private:
    // Borrowed, not owned: the controller has to outlive this object.
    IAnalyticsController& _analyticsController;
};

} // namespace Orvane::Analytics
