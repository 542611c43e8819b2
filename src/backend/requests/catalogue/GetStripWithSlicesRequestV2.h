#pragma once

#include "src/backend/records/responses/GetStripWithSlicesResponseV2.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// The image slices of a comic episode. A failed strip opens no failed-request popup unless the
// caller asks for it.
class GetStripWithSlicesRequestV2 final : public ClientRequest<GetStripWithSlicesResponseV2> {
public:
    GetStripWithSlicesRequestV2(std::int32_t toonId, std::int32_t episodeId);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
