/*
 * Describes one strip as a base id, release data and a list of slices, with JsonFields mapping
 * them to snake-case names. Each slice in media carries its own addresses by size.
 */
#pragma once

#include <optional>
#include <string>

#include "src/backend/records/IdResource.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/SliceMediaResource.h"
#include "src/core/util/DateTime.h"

namespace Orvane::Protocol {

// A comic episode's strip as the older content endpoints answer it.
struct StripResource : IdResource {
    std::string locale;
    int version = 0;
    DateTime releasedAt;
    ValueList<SliceMediaResource> media;
    // No value stays distinct from a stored 0, so test for presence before reading it.
    std::optional<int> lastSlice;

    static constexpr auto JsonFields()
    {
        return Json::Extends<IdResource>(
            Json::Field(&StripResource::locale, "locale"), Json::Field(&StripResource::version, "version"),
            Json::Field(&StripResource::releasedAt, "released_at"), Json::Field(&StripResource::media, "media"),
            Json::Field(&StripResource::lastSlice, "last_slice"));
    }
};

} // namespace Orvane::Protocol
