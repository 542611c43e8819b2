/*
 * A named response type whose payload is one shared StripResource; adds no members.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/StripResource.h"

namespace Orvane::Protocol {

struct GetStripWithSlicesResponse : DataResponse<std::shared_ptr<StripResource>> { };

} // namespace Orvane::Protocol
