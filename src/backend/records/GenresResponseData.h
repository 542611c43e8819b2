/*
 * Payload of a block that carries genres as shared tag records; a missing list stays distinct from
 * an empty one.
 */
#pragma once

#include "src/backend/records/BlockResponseDataTypeSuffixProvider.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/TagResource.h"

namespace Orvane::Protocol {

struct GenresResponseData : BlockResponseDataTypeSuffixProvider {
    RecordList<TagResource> genres;

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&GenresResponseData::genres, "genres")); }
};

} // namespace Orvane::Protocol
