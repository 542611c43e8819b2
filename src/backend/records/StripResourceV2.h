/*
 * Has the same locale, version, release and slice fields as StripResource, but a current and a
 * maximum position instead of lastSlice. The two structs share only their base, so a field added
 * to one does not reach the other.
 */
#pragma once

#include <optional>
#include <string>

#include "src/backend/records/IdResource.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/SliceMediaResource.h"
#include "src/core/util/DateTime.h"

namespace Orvane::Protocol {

// A comic episode's strip with the reader's saved position.
struct StripResourceV2 : IdResource {
    std::string locale;
    int version = 0;
    DateTime releasedAt;
    ValueList<SliceMediaResource> media;
    // An empty optional compares as less than maxPosition even when that is 0, so check for a
    // value first.
    std::optional<int> currentPosition;
    int maxPosition = 0;

    static constexpr auto JsonFields()
    {
        return Json::Extends<IdResource>(
            Json::Field(&StripResourceV2::locale, "locale"), Json::Field(&StripResourceV2::version, "version"),
            Json::Field(&StripResourceV2::releasedAt, "released_at"), Json::Field(&StripResourceV2::media, "media"),
            Json::Field(&StripResourceV2::currentPosition, "current_position"),
            Json::Field(&StripResourceV2::maxPosition, "max_position"));
    }
};

} // namespace Orvane::Protocol
