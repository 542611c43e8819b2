/*
 * Declares a POST whose only input, the title id, goes into the path; the answer is read into an
 * EmptyResponse.
 */
#pragma once

#include "src/backend/records/EmptyResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// Likes a title.
class AddLikeRequest final : public ClientRequest<EmptyResponse> {
public:
    explicit AddLikeRequest(std::int32_t toonId);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
};

} // namespace Orvane::Protocol
