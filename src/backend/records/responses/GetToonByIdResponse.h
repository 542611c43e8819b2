/*
 * A named response type whose payload is one shared ToonResource; adds no members.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Protocol {

struct GetToonByIdResponse : DataResponse<std::shared_ptr<ToonResource>> { };

} // namespace Orvane::Protocol
