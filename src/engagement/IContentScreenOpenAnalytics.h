#pragma once

#include <string_view>

namespace Orvane::Protocol {
struct ToonResource;
struct EpisodeResource;
struct EpisodeAccessData;
} // namespace Orvane::Protocol

namespace Orvane::Analytics {

// "screen_open" of a screen that shows content, for the subsystems below analytics.
class IContentScreenOpenAnalytics {
public:
    virtual ~IContentScreenOpenAnalytics() = default;
    // One episode: the screen id, the episode's content parameters, its content version and the
    // access type.
    virtual void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::EpisodeResource& episode,
                                         const Protocol::EpisodeAccessData& episodeAccessData, int contentVersion) = 0;
    // One title: the screen id and the title's content parameters.
    virtual void SendScreenOpenAnalytics(std::string_view screenId, const Protocol::ToonResource& toon) = 0;
};

} // namespace Orvane::Analytics
