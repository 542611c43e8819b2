/*
 * A named response type with one shared AccountInfoResource as its payload; adds no members.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/AccountInfoResource.h"

namespace Orvane::Protocol {

struct GetInfoResponseV2 : DataResponse<std::shared_ptr<AccountInfoResource>> { };

} // namespace Orvane::Protocol
