/*
 * Declares a DELETE request for one title, named at construction; its answer is typed as
 * EmptyResponse, so it has no data to read.
 */
#pragma once

#include "src/backend/records/EmptyResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// Takes a title's like back.
class RemoveLikeRequest final : public ClientRequest<EmptyResponse> {
public:
    explicit RemoveLikeRequest(std::int32_t toonId);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Delete; }
};

} // namespace Orvane::Protocol
