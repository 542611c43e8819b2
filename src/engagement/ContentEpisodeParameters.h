#pragma once

#include "src/engagement/EventParameter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Protocol {
struct ToonResource;
struct EpisodeResource;
struct EpisodeAccessData;
} // namespace Orvane::Protocol

namespace Orvane::Analytics {

// The content parameters that describe a title or an episode, appended in their fixed order.
// A title or episode without a release time is sent without "released_at".
class ContentEpisodeParameters final {
public:
    ContentEpisodeParameters() = delete;

    static void CollectContentParameters(const Protocol::ToonResource& toonResource,
                                         std::vector<EventParameter>& parameters);
    static void CollectContentParameters(const Protocol::ToonResource& toonResource, const std::string& semanticId,
                                         std::optional<int> releasedAt, std::vector<EventParameter>& parameters);
    // The episode's title with the episode's semantic id and release time (or releasedAt when
    // it is not -1), then the episode's id and number.
    static void CollectContentParameters(const Protocol::EpisodeResource& episodeResource,
                                         std::vector<EventParameter>& parameters, int releasedAt = -1);
    // The previous, then the content version and the access type.
    static void CollectContentParameters(const Protocol::EpisodeResource& episodeResource,
                                         const Protocol::EpisodeAccessData& episodeAccessData, int contentVersion,
                                         std::vector<EventParameter>& parameters);

    // "toon" for exactly "comic", else the type unchanged.
    static std::string GetAnalyticsTypeFromToonType(std::string_view toonType);
};

// Small list helpers of the analytics vocabulary.
class AnalyticsExtensions final {
public:
    AnalyticsExtensions() = delete;

    static void Add(std::vector<EventParameter>& list, std::string_view key, EventValue value)
    {
        list.emplace_back(key, std::move(value));
    }
    // The instant timestamp seconds after the epoch, in UTC or in the device's local time.
    static DateTime UnixSecondsToDateTime(int timestamp, bool local = false);
};

class WebViewAnalyticsExtensions final {
public:
    WebViewAnalyticsExtensions() = delete;

    static void AppendWebViewParams(std::vector<EventParameter>& list, const std::string& url,
                                    const std::string& screenId, const std::string& webViewOpenSource);
};

} // namespace Orvane::Analytics
