#pragma once

#include "src/backend/records/responses/GetPingResponse.h"
#include "src/backend/requests/ClientRequest.h"

namespace Orvane::Protocol {

// The connectivity ping; its answer carries the server time.
class GetPingRequest final : public ClientRequest<GetPingResponse> {
public:
    GetPingRequest();

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
