/*
 * A named response type for pages of ToonResource entries; adds no members.
 */
#pragma once

#include "src/backend/records/PaginatedResponse.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Protocol {

struct SearchResponse : PaginatedResponse<ToonResource> { };

} // namespace Orvane::Protocol
