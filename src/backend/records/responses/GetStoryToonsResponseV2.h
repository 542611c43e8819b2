#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/ToonTypeSingle.h"

namespace Orvane::Protocol {

// The titles of a title's story group, one per content type.
struct GetStoryToonsResponseV2 : DataResponse<RecordList<ToonResource>> {
    // The first title of that content type; false with `toon` null when there is none.
    bool TryGetToonByType(ToonTypeSingle type, std::shared_ptr<ToonResource>& toon) const;
};

} // namespace Orvane::Protocol
