/*
 * Offers the static content collectors behind an interface, so that they can be passed in as an
 * object.
 */
#pragma once

#include "src/engagement/IContentParametersCollector.h"

namespace Orvane::Analytics {

// The content parameters as every analytics event of the app carries them.
class ContentParametersCollector final : public IContentParametersCollector {
public:
    // The overloads are const and the class has no fields, so one instance can serve many callers.
    // They append and never clear, so the caller decides what stands in front.
    void CollectContentParameters(const Protocol::ToonResource& toon,
                                  std::vector<EventParameter>& parameters) const override;
    void CollectContentParameters(const Protocol::EpisodeResource& episode,
                                  std::vector<EventParameter>& parameters) const override;
    void CollectContentParameters(const Protocol::EpisodeResource& episode,
                                  const Protocol::EpisodeAccessData& episodeAccessData, int contentVersion,
                                  std::vector<EventParameter>& parameters) const override;
};

} // namespace Orvane::Analytics
