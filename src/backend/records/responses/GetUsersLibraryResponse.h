/*
 * A named response type for pages of LibraryToonResource entries; adds no members.
 */
#pragma once

#include "src/backend/records/PaginatedResponse.h"
#include "src/backend/records/LibraryToonResource.h"

namespace Orvane::Protocol {

struct GetUsersLibraryResponse : PaginatedResponse<LibraryToonResource> { };

} // namespace Orvane::Protocol
