/*
 * Shared helpers for the commerce tests: a small episode and a parameter collector with a
 * predictable output. Together they fix the text the tests expect in the journal, so
 * MakeEpisode(31, 4) appears as "episode_id=31 episode_number=4". The order in which parameters
 * are added is part of that text.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/backend/records/EpisodeAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/engagement/IContentParametersCollector.h"

namespace Orvane::Commerce::Testing {

// The episode's id and number stand for its content parameters; the access form adds the
// version and the access type as analytics does.
class EpisodeParametersDouble final : public Analytics::IContentParametersCollector {
public:
    void CollectContentParameters(const Protocol::ToonResource& toon,
                                  std::vector<Analytics::EventParameter>& parameters) const override
    {
        parameters.emplace_back("toon_id", toon.id);
    }
    void CollectContentParameters(const Protocol::EpisodeResource& episode,
                                  std::vector<Analytics::EventParameter>& parameters) const override
    {
        parameters.emplace_back("episode_id", episode.id);
        parameters.emplace_back("episode_number", episode.number);
    }
    void CollectContentParameters(const Protocol::EpisodeResource& episode,
                                  const Protocol::EpisodeAccessData& episodeAccessData, int contentVersion,
                                  std::vector<Analytics::EventParameter>& parameters) const override
    {
        // Goes through the plain episode form first, so id and number lead in both kinds of event
        // and the version and access type follow.
        CollectContentParameters(episode, parameters);
        parameters.emplace_back("content_version", contentVersion);
        parameters.emplace_back("content_access_type", std::string(episodeAccessData.AccessType()));
    }
};

// Sets the id and the number alone; the other fields keep their defaults, so a test that needs one
// has to fill it in.
inline std::shared_ptr<Protocol::EpisodeResource> MakeEpisode(int episodeId, int number)
{
    auto episode = std::make_shared<Protocol::EpisodeResource>();
    episode->id = episodeId;
    episode->number = number;
    return episode;
}

} // namespace Orvane::Commerce::Testing
