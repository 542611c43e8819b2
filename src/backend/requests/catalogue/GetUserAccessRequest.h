#pragma once

#include "src/backend/records/ToonAccessData.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// What the account may open of a title; the body is the record itself. A failed read opens no
// failed-request popup.
class GetUserAccessRequest final : public ClientRequest<ToonAccessData> {
public:
    explicit GetUserAccessRequest(std::int32_t toonId);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
