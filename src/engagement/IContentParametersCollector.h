#pragma once

#include "src/engagement/EventParameter.h"

#include <vector>

namespace Orvane::Protocol {
struct EpisodeResource;
struct EpisodeAccessData;
struct ToonResource;
} // namespace Orvane::Protocol

namespace Orvane::Analytics {

// The content parameters of an episode for services below analytics that send their own
// events with them.
class IContentParametersCollector {
public:
    virtual ~IContentParametersCollector() = default;
    // The title's own parameters, as a title pick reports them.
    virtual void CollectContentParameters(const Protocol::ToonResource& toon,
                                          std::vector<EventParameter>& parameters) const = 0;
    // The title's parameters with the episode's semantic id and release time, then
    // "episode_id" and "episode_number".
    virtual void CollectContentParameters(const Protocol::EpisodeResource& episode,
                                          std::vector<EventParameter>& parameters) const = 0;
    // The previous, then "content_version" and "content_access_type".
    virtual void CollectContentParameters(const Protocol::EpisodeResource& episode,
                                          const Protocol::EpisodeAccessData& episodeAccessData, int contentVersion,
                                          std::vector<EventParameter>& parameters) const = 0;
};

} // namespace Orvane::Analytics
