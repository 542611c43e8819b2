/*
 * A named response type for pages of EpisodeResource entries; adds no members.
 */
#pragma once

#include "src/backend/records/PaginatedResponse.h"
#include "src/backend/records/EpisodeResource.h"

namespace Orvane::Protocol {

struct ListPublishedEpisodesResponse : PaginatedResponse<EpisodeResource> { };

} // namespace Orvane::Protocol
