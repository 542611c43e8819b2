/*
 * A named response type whose payload is one shared EpisodeResource; adds no members.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/EpisodeResource.h"

namespace Orvane::Protocol {

struct GetEpisodeByIdResponse : DataResponse<std::shared_ptr<EpisodeResource>> { };

} // namespace Orvane::Protocol
