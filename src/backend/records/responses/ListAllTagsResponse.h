/*
 * A named response type for pages of TagResource entries; adds no members.
 */
#pragma once

#include "src/backend/records/PaginatedResponse.h"
#include "src/backend/records/TagResource.h"

namespace Orvane::Protocol {

struct ListAllTagsResponse : PaginatedResponse<TagResource> { };

} // namespace Orvane::Protocol
