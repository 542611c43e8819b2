#pragma once

#include "src/backend/records/ToonProgressData.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// A title's reading progress; the body is the record itself.
class GetProgressRequestV2 final : public ClientRequest<ToonProgressData> {
public:
    explicit GetProgressRequestV2(std::int32_t toonId);

    bool includeEpisodeProgress = false;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
