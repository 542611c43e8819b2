/*
 * Maps an audio record and its id, with the speaker as a nested object held by pointer, which
 * stays null when the JSON has none.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "src/backend/records/IdResource.h"
#include "src/backend/records/SpeakerResource.h"
#include "src/core/util/DateTime.h"

namespace Orvane::Protocol {

// One audio file of an episode, in one language and voice.
struct AudioResource : IdResource {
    std::string locale;
    std::shared_ptr<SpeakerResource> speaker;
    int version = 0;
    DateTime releasedAt;
    // Empty when the JSON gives no position, so a missing position can be told from a position of
    // 0.
    std::optional<int> currentPosition;
    std::string url;

    static constexpr auto JsonFields()
    {
        return Json::Extends<IdResource>(
            Json::Field(&AudioResource::locale, "locale"), Json::Field(&AudioResource::speaker, "speaker"),
            Json::Field(&AudioResource::version, "version"), Json::Field(&AudioResource::releasedAt, "released_at"),
            Json::Field(&AudioResource::currentPosition, "current_position"), Json::Field(&AudioResource::url, "url"));
    }
};

} // namespace Orvane::Protocol
