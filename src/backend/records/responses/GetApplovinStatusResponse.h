/*
 * Wraps the notification status as a shared pointer in DataResponse, without members of its own.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/ApplovinNotificationStatusResource.h"

namespace Orvane::Protocol {

struct GetApplovinStatusResponse : DataResponse<std::shared_ptr<ApplovinNotificationStatusResource>> { };

} // namespace Orvane::Protocol
