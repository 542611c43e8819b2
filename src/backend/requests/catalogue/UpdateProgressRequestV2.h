#pragma once

#include "src/backend/records/EmptyResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// Reports the reading or playing position in an episode; the position travels as a query pair.
class UpdateProgressRequestV2 final : public ClientRequest<EmptyResponse> {
public:
    UpdateProgressRequestV2(std::int32_t toonId, std::int32_t episodeId);

    // Always sent, 0 included.
    std::int32_t currentPosition = 0;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
