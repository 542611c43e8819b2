/*
 * A named response type whose payload is a RecordList of SkuResource; adds no members.
 */
#pragma once

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/SkuResource.h"

namespace Orvane::Protocol {

struct GetSkuListResponse : DataResponse<RecordList<SkuResource>> { };

} // namespace Orvane::Protocol
