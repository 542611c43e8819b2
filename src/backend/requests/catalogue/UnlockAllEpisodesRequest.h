#pragma once

#include "src/backend/records/UnlockResponseData.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// Unlocks every episode of a title; the body is the record itself.
class UnlockAllEpisodesRequest final : public ClientRequest<UnlockResponseData> {
public:
    explicit UnlockAllEpisodesRequest(std::int32_t toonId);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
    UrlParameters GetUrlParameters() const override;

private:
    std::int32_t _toonId;
};

} // namespace Orvane::Protocol
