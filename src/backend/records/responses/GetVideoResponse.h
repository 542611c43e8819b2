/*
 * A named response type whose payload is one shared VideoResource; adds no members.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/VideoResource.h"

namespace Orvane::Protocol {

struct GetVideoResponse : DataResponse<std::shared_ptr<VideoResource>> { };

} // namespace Orvane::Protocol
