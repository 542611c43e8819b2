/*
 * Builds one progress event in a borrowed parameter list, the episode's content parameters first
 * and the caller's after them, and sends it through the controller.
 */
#include "src/engagement/ProgressUpdateAnalytics.h"

#include "src/engagement/ContentEpisodeParameters.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/EventParameterListPool.h"
#include "src/engagement/IAnalyticsController.h"

namespace Orvane::Analytics {

void ProgressUpdateAnalytics::SendProgressUpdateEvent(const Protocol::EpisodeResource& episode,
                                                      const std::vector<EventParameter>& parameters)
{
    // Has to stay in scope until SendEvent returns, because list refers to storage the lease
    // lends.
    EventParameterListPool::Lease lease;
    std::vector<EventParameter>& list = lease.List();
    ContentEpisodeParameters::CollectContentParameters(episode, list);
    list.insert(list.end(), parameters.begin(), parameters.end());
    _analyticsController.SendEvent(EventNames::ProgressUpdateMobile, list);
}

} // namespace Orvane::Analytics
