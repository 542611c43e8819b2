/*
 * Adds an event id and a timestamp, both kept as text, to the commerce confirmation whose members
 * Json::Extends reads from the same JSON object.
 */
#pragma once

#include <string>

#include "src/backend/records/CommerceStatusResource.h"

namespace Orvane::Protocol {

// The server's confirmation of a rewarded ad.
struct ApplovinNotificationStatusResource : CommerceStatusResource {
    std::string eventId;
    std::string timestamp;

    static constexpr auto JsonFields()
    {
        return Json::Extends<CommerceStatusResource>(
            Json::Field(&ApplovinNotificationStatusResource::eventId, "event_id"),
            Json::Field(&ApplovinNotificationStatusResource::timestamp, "timestamp"));
    }
};

} // namespace Orvane::Protocol
