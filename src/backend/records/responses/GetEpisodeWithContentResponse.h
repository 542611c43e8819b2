/*
 * A named response type with one shared EpisodeContentResource as its payload; adds no members.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/EpisodeContentResource.h"

namespace Orvane::Protocol {

struct GetEpisodeWithContentResponse : DataResponse<std::shared_ptr<EpisodeContentResource>> { };

} // namespace Orvane::Protocol
