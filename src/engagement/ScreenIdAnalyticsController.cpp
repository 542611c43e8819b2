/*
 * Sends the screen-open event in five forms that differ in what they add to the screen id. The
 * three forms for an episode or a toon go through SendWithScreenId, which puts the id into a
 * borrowed list before the content parameters. The plain form passes the single id pair directly,
 * and SendScreenAnalytics forwards a finished list unchanged.
 */
#include "src/engagement/ScreenIdAnalyticsController.h"

#include "src/engagement/ContentEpisodeParameters.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/EventParameterListPool.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ParameterNames.h"

namespace Orvane::Analytics {

namespace {

// Borrows a list holding "screen_id", lets fill append to it and sends it.
template <class Fill>
void SendWithScreenId(IAnalyticsController& analyticsController, std::string_view screenId, Fill&& fill)
{
    // Has to live until SendEvent has returned, because parameters refers to the list it lends.
    EventParameterListPool::Lease lease;
    std::vector<EventParameter>& parameters = lease.List();
    parameters.emplace_back(ParameterNames::ScreenId, screenId);
    // Runs at once, before the send, so the callers' lambdas may capture their arguments by
    // reference.
    fill(parameters);
    analyticsController.SendEvent(EventNames::ScreenOpen, parameters);
}

} // namespace

void ScreenIdAnalyticsController::SendScreenOpenAnalytics(IAnalyticsController& analyticsController,
                                                          std::string_view screenId)
{
    // One pair needs no list, so nothing is borrowed here.
    analyticsController.SendEvent(EventNames::ScreenOpen, ParameterNames::ScreenId, screenId);
}

void ScreenIdAnalyticsController::SendScreenOpenAnalytics(IAnalyticsController& analyticsController,
                                                          std::string_view screenId,
                                                          const Protocol::EpisodeResource& episodeResource,
                                                          const Protocol::EpisodeAccessData& episodeAccessData,
                                                          int contentVersion)
{
    // The only form that passes an episode's access data and content version to the collector.
    SendWithScreenId(analyticsController, screenId, [&](std::vector<EventParameter>& parameters) {
        ContentEpisodeParameters::CollectContentParameters(episodeResource, episodeAccessData, contentVersion,
                                                           parameters);
    });
}

void ScreenIdAnalyticsController::SendScreenOpenAnalytics(IAnalyticsController& analyticsController,
                                                          std::string_view screenId,
                                                          const Protocol::EpisodeResource& episodeResource)
{
    // For callers that hold an episode but no access data.
    SendWithScreenId(analyticsController, screenId, [&](std::vector<EventParameter>& parameters) {
        ContentEpisodeParameters::CollectContentParameters(episodeResource, parameters);
    });
}

void ScreenIdAnalyticsController::SendScreenOpenAnalytics(IAnalyticsController& analyticsController,
                                                          std::string_view screenId,
                                                          const Protocol::ToonResource& toonResource)
{
    SendWithScreenId(analyticsController, screenId, [&](std::vector<EventParameter>& parameters) {
        ContentEpisodeParameters::CollectContentParameters(toonResource, parameters);
    });
}

void ScreenIdAnalyticsController::SendScreenAnalytics(IAnalyticsController& analyticsController,
                                                      const std::vector<EventParameter>& parameters)
{
    // Adds nothing to the list, not even the screen id, so a caller who wants it reported has to
    // put it in.
    analyticsController.SendEvent(EventNames::ScreenOpen, parameters);
}

} // namespace Orvane::Analytics
