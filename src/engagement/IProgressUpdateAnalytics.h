#pragma once

#include "src/engagement/EventParameter.h"

#include <vector>

namespace Orvane::Protocol {
struct EpisodeResource;
}

namespace Orvane::Analytics {

// "progress_update_mobile" of a reader or player: the episode's content parameters, then the
// caller's own parameters in their order.
class IProgressUpdateAnalytics {
public:
    virtual ~IProgressUpdateAnalytics() = default;
    virtual void SendProgressUpdateEvent(const Protocol::EpisodeResource& episode,
                                         const std::vector<EventParameter>& parameters) = 0;
};

} // namespace Orvane::Analytics
