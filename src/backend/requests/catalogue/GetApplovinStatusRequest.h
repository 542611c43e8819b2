#pragma once

#include "src/backend/records/responses/GetApplovinStatusResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>

namespace Orvane::Protocol {

// Whether the server has credited a rewarded ad; `guid` is the ad's auction id.
class GetApplovinStatusRequest final : public ClientRequest<GetApplovinStatusResponse> {
public:
    GetApplovinStatusRequest();

    std::string guid;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
