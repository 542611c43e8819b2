/*
 * Wraps a shared pointer to PvsCallbackStatusResource in DataResponse under its own type name,
 * adding no members.
 */
#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/PvsCallbackStatusResource.h"

namespace Orvane::Protocol::Pvs {

struct CheckPvsStatusResponse : Protocol::DataResponse<std::shared_ptr<Protocol::PvsCallbackStatusResource>> { };

} // namespace Orvane::Protocol::Pvs
