#pragma once

#include <string_view>

namespace Orvane::Protocol {
struct EpisodeResource;
struct EpisodeAccessData;
} // namespace Orvane::Protocol

namespace Orvane::Analytics {

// "screen_open" of a screen that shows one episode: the screen id, the episode's content
// parameters, its content version and the access type.
class IContentScreenOpenAnalytics {
public:
    virtual ~IContentScreenOpenAnalytics() = default;
    virtual void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::EpisodeResource& episode,
                                         const Protocol::EpisodeAccessData& episodeAccessData, int contentVersion) = 0;
};

} // namespace Orvane::Analytics
