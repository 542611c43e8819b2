/*
 * Reports how far a user is in a title, with counts for the whole title and a list of per-episode
 * records.
 */
#pragma once

#include <optional>

#include "src/backend/records/EpisodeProgressData.h"
#include "src/backend/records/RecordList.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The user's progress through one title.
struct ToonProgressData {
    std::optional<int> nextEpisode;
    // Starts at 0 like episodesTotal, so a percentage needs a check for a zero total. As integers
    // 3 / 12 is 0; multiply by 100 first to get 25.
    int finishedEpisodeCount = 0;
    int episodesTotal = 0;
    ValueList<EpisodeProgressData> episodeProgress;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ToonProgressData::nextEpisode, "next_episode"),
                            Json::Field(&ToonProgressData::finishedEpisodeCount, "finished_episode_count"),
                            Json::Field(&ToonProgressData::episodesTotal, "episodes_total"),
                            Json::Field(&ToonProgressData::episodeProgress, "episode_progress"));
    }
};

} // namespace Orvane::Protocol
