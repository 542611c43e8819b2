/*
 * Adds text fields to the base record with the id; JsonFields joins their wire names to the base's
 * list.
 */
#pragma once

#include <string>

#include "src/backend/records/IdResource.h"

namespace Orvane::Protocol {

// The voice of an audio episode.
struct SpeakerResource : IdResource {
    std::string semanticId;
    std::string name;
    std::string avatar;

    static constexpr auto JsonFields()
    {
        // Extends brings in IdResource's fields; a plain Fields call would list only these three.
        return Json::Extends<IdResource>(Json::Field(&SpeakerResource::semanticId, "semantic_id"),
                                         Json::Field(&SpeakerResource::name, "name"),
                                         Json::Field(&SpeakerResource::avatar, "avatar"));
    }
};

} // namespace Orvane::Protocol
