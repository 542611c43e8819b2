#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The user's access to one episode.
struct EpisodeAccessData {
    std::optional<int> episodeId;
    bool isFree = false;
    bool hasAccess = false;
    // Decimal Unix seconds; set when the access is time-limited.
    std::string accessExpiresAt;
    std::optional<bool> isDailyPass;
    std::optional<bool> isAdPass;

    // "free", else "time_pass" for a time-limited access, else "coins".
    std::string_view AccessType() const;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&EpisodeAccessData::episodeId, "episode_id"),
                            Json::Field(&EpisodeAccessData::isFree, "free"),
                            Json::Field(&EpisodeAccessData::hasAccess, "access"),
                            Json::Field(&EpisodeAccessData::accessExpiresAt, "access_expires_at"),
                            Json::Field(&EpisodeAccessData::isDailyPass, "daily_pass"),
                            Json::Field(&EpisodeAccessData::isAdPass, "ad_pass"));
    }
};

} // namespace Orvane::Protocol
