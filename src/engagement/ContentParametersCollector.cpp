/*
 * Forwards each call to the static collectors, so code that holds the interface gets the same rows
 * in the same order as code that calls them directly.
 */
#include "src/engagement/ContentParametersCollector.h"

#include "src/engagement/ContentEpisodeParameters.h"

namespace Orvane::Analytics {

void ContentParametersCollector::CollectContentParameters(const Protocol::ToonResource& toon,
                                                          std::vector<EventParameter>& parameters) const
{
    ContentEpisodeParameters::CollectContentParameters(toon, parameters);
}

void ContentParametersCollector::CollectContentParameters(const Protocol::EpisodeResource& episode,
                                                          std::vector<EventParameter>& parameters) const
{
    // Leaves out the optional release time, so the default of -1 applies and the episode's own
    // time is reported. The class name in front selects the static function and not this method
    // itself.
    ContentEpisodeParameters::CollectContentParameters(episode, parameters);
}

void ContentParametersCollector::CollectContentParameters(const Protocol::EpisodeResource& episode,
                                                          const Protocol::EpisodeAccessData& episodeAccessData,
                                                          int contentVersion,
                                                          std::vector<EventParameter>& parameters) const
{
    ContentEpisodeParameters::CollectContentParameters(episode, episodeAccessData, contentVersion, parameters);
}

} // namespace Orvane::Analytics
