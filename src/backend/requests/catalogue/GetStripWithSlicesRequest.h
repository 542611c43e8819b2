#pragma once

#include "src/backend/records/responses/GetStripWithSlicesResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// The first version of the comic strip request; like the second, it opens no failed-request popup
// by default.
class GetStripWithSlicesRequest final : public ClientRequest<GetStripWithSlicesResponse> {
public:
    GetStripWithSlicesRequest(std::int32_t toonId, std::int32_t episodeId);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
