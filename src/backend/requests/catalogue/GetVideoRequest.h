#pragma once

#include "src/backend/records/responses/GetVideoResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// The stream addresses of a show episode.
class GetVideoRequest final : public ClientRequest<GetVideoResponse> {
public:
    GetVideoRequest(std::int32_t toon, std::int32_t episode);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
