#pragma once

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Protocol {

// The titles of one story group.
struct ShowToonsInAStoryGroupResponseV2 : DataResponse<RecordList<ToonResource>> { };

} // namespace Orvane::Protocol
