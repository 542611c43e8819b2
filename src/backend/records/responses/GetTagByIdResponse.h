/*
 * A named response type whose payload is one shared TagResource; adds no members.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/TagResource.h"

namespace Orvane::Protocol {

struct GetTagByIdResponse : DataResponse<std::shared_ptr<TagResource>> { };

} // namespace Orvane::Protocol
