/*
 * Declares static functions that report an opened screen through a controller given with each
 * call; the class holds no state, and the overload to use depends on what the screen shows.
 */
#pragma once

#include "src/engagement/EventParameter.h"

#include <string_view>
#include <vector>

namespace Orvane::Protocol {
// Forward declarations are enough, because the functions take these types by reference.
struct ToonResource;
struct EpisodeResource;
struct EpisodeAccessData;
} // namespace Orvane::Protocol

namespace Orvane::Analytics {

class IAnalyticsController;

// The "screen_open" senders: "screen_id" first, then what the screen shows.
class ScreenIdAnalyticsController final {
public:
    ScreenIdAnalyticsController() = delete;

    static void SendScreenOpenAnalytics(IAnalyticsController& analyticsController, std::string_view screenId);
    static void SendScreenOpenAnalytics(IAnalyticsController& analyticsController, std::string_view screenId,
                                        const Protocol::EpisodeResource& episodeResource,
                                        const Protocol::EpisodeAccessData& episodeAccessData, int contentVersion);
    static void SendScreenOpenAnalytics(IAnalyticsController& analyticsController, std::string_view screenId,
                                        const Protocol::EpisodeResource& episodeResource);
    static void SendScreenOpenAnalytics(IAnalyticsController& analyticsController, std::string_view screenId,
                                        const Protocol::ToonResource& toonResource);
    // Sends the caller's list as it is: there is no argument for the screen id and none is added.
    static void SendScreenAnalytics(IAnalyticsController& analyticsController,
                                    const std::vector<EventParameter>& parameters);
};

} // namespace Orvane::Analytics
