/*
 * A named response type whose payload is one shared StripResourceV2 instead of a StripResource.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/StripResourceV2.h"

namespace Orvane::Protocol {

struct GetStripWithSlicesResponseV2 : DataResponse<std::shared_ptr<StripResourceV2>> { };

} // namespace Orvane::Protocol
