/*
 * Passes screen-open calls on to the static sender together with the stored controller, so callers
 * need neither of them.
 */
#include "src/engagement/ContentScreenOpenAnalytics.h"

#include "src/engagement/ScreenIdAnalyticsController.h"

namespace Orvane::Analytics {

// Builds no parameters itself; the access data and the content version go along unchanged.
void ContentScreenOpenAnalytics::SendScreenOpenAnalytics(std::string_view screenId,
                                                         const Protocol::EpisodeResource& episode,
                                                         const Protocol::EpisodeAccessData& episodeAccessData,
                                                         int contentVersion)
{
    ScreenIdAnalyticsController::SendScreenOpenAnalytics(_analyticsController, screenId, episode, episodeAccessData,
                                                         contentVersion);
}

// For a screen that shows a title without an episode, so no episode rows, version or access type
// are passed.
void ContentScreenOpenAnalytics::SendScreenOpenAnalytics(std::string_view screenId, const Protocol::ToonResource& toon)
{
    ScreenIdAnalyticsController::SendScreenOpenAnalytics(_analyticsController, screenId, toon);
}

} // namespace Orvane::Analytics
