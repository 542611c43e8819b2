#pragma once

#include "src/backend/records/responses/GetLocalizationResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// Where the remote localization file newer than `timestamp` is.
class GetLocalizationRequest final : public ClientRequest<GetLocalizationResponse> {
public:
    GetLocalizationRequest();

    // Always sent, 0 included.
    std::int64_t timestamp = 0;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
