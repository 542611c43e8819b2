/*
 * A named response type for pages of MarkableToonResource entries; adds no members.
 */
#pragma once

#include "src/backend/records/PaginatedResponse.h"
#include "src/backend/records/MarkableToonResource.h"

namespace Orvane::Protocol {

struct ListFavoritesResponse : PaginatedResponse<MarkableToonResource> { };

} // namespace Orvane::Protocol
