/*
 * A named response type whose payload is one shared ChapterResource; adds no members.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/ChapterResource.h"

namespace Orvane::Protocol {

struct GetChapterResponseV2 : DataResponse<std::shared_ptr<ChapterResource>> { };

} // namespace Orvane::Protocol
