#pragma once

#include <memory>

#include "src/backend/records/DataResponse.h"
#include "src/backend/records/ToonAccessData.h"

namespace Orvane::Protocol {

// Kept beside the access request, which reads the bare ToonAccessData body instead.
struct GetUserAccessResponse : DataResponse<std::shared_ptr<ToonAccessData>> { };

} // namespace Orvane::Protocol
