/*
 * Adds the user's own reading state to the general title record, so a library entry can be used
 * wherever a title is expected.
 */
#pragma once

#include <optional>

#include "src/backend/records/ToonResource.h"

namespace Orvane::Protocol {

// A title in the user's library.
struct LibraryToonResource : ToonResource {
    int finishedEpisodeCount = 0;
    // The three times are optional: no value means the member was absent or null, which a plain 0
    // could not show.
    std::optional<int> lastReadAt;
    std::optional<int> nextEpisodeExpiresAt;
    std::optional<int> favoritedAt;

    static constexpr auto JsonFields()
    {
        return Json::Extends<ToonResource>(
            Json::Field(&LibraryToonResource::finishedEpisodeCount, "finished_episode_count"),
            Json::Field(&LibraryToonResource::lastReadAt, "last_read_at"),
            Json::Field(&LibraryToonResource::nextEpisodeExpiresAt, "next_episode_expires_at"),
            Json::Field(&LibraryToonResource::favoritedAt, "favorited_at"));
    }
};

} // namespace Orvane::Protocol
