/*
 * Maps the progress record of an episode. It derives from IIdResource rather than IdResource, so
 * it stores no id of its own: Id() answers with the episode's, and an "id" in the JSON is not
 * read.
 */
#pragma once

#include <optional>

#include "src/backend/records/IdResource.h"
#include "src/core/util/DateTime.h"

namespace Orvane::Protocol {

// Reading progress of one episode; identified by its episode.
struct EpisodeProgressData : IIdResource {
    int episodeId = 0;
    bool isFinished = false;
    // Empty when absent, unlike updatedAt, which then holds a default DateTime. It is read
    // independently of isFinished, and nothing here keeps the two in step.
    std::optional<DateTime> finishedAt;
    int maxPosition = 0;
    int currentPosition = 0;
    DateTime updatedAt;
    int episodeNumber = 0;

    int Id() const override { return episodeId; }

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&EpisodeProgressData::episodeId, "episode_id"),
                            Json::Field(&EpisodeProgressData::isFinished, "is_finished"),
                            Json::Field(&EpisodeProgressData::finishedAt, "finished_at"),
                            Json::Field(&EpisodeProgressData::maxPosition, "max_position"),
                            Json::Field(&EpisodeProgressData::currentPosition, "current_position"),
                            Json::Field(&EpisodeProgressData::updatedAt, "updated_at"),
                            Json::Field(&EpisodeProgressData::episodeNumber, "episode_number"));
    }
};

} // namespace Orvane::Protocol
