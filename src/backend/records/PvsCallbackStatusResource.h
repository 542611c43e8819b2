/*
 * Extends the common commerce status with the details of one purchase, all three as text that is
 * empty when the member is missing.
 */
#pragma once

#include <string>

#include "src/backend/records/CommerceStatusResource.h"

namespace Orvane::Protocol {

// The server's confirmation of a validated store purchase.
struct PvsCallbackStatusResource : CommerceStatusResource {
    std::string transactionId;
    std::string platform;
    std::string backendStatus;

    static constexpr auto JsonFields()
    {
        // Extends keeps the base record's members in the mapping; plain Fields would list only
        // these three.
        return Json::Extends<CommerceStatusResource>(
            Json::Field(&PvsCallbackStatusResource::transactionId, "transaction_id"),
            Json::Field(&PvsCallbackStatusResource::platform, "platform"),
            Json::Field(&PvsCallbackStatusResource::backendStatus, "backend_status"));
    }
};

} // namespace Orvane::Protocol
