/*
 * Gives the daily-coins answer its own type over DataResponse; the payload pointer can be null.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/ClaimDailyCoinsResource.h"

namespace Orvane::Protocol {

struct ClaimDailyCoinsResponse : DataResponse<std::shared_ptr<ClaimDailyCoinsResource>> { };

} // namespace Orvane::Protocol
