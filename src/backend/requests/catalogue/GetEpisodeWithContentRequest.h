/*
 * Declares a GET that takes its two ids through the constructor; it does not override
 * GetUrlParameters, so it adds no parameters of its own.
 */
#pragma once

#include "src/backend/records/responses/GetEpisodeWithContentResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// An episode together with its content.
class GetEpisodeWithContentRequest final : public ClientRequest<GetEpisodeWithContentResponse> {
public:
    GetEpisodeWithContentRequest(std::int32_t toon, std::int32_t episode);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
