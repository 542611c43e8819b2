#pragma once

#include "src/backend/records/responses/GetChapterResponseV2.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// The text of a novel episode.
class GetChapterRequestV2 final : public ClientRequest<GetChapterResponseV2> {
public:
    GetChapterRequestV2(std::int32_t toonId, std::int32_t episodeId);

    // Always sent, as 1 or 0.
    bool includeTextMesh = false;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
