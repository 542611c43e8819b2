/*
 * Declares a DELETE request for one title; the HTTP method carries the removal, and the id given
 * at construction is the only input.
 */
#pragma once

#include "src/backend/records/EmptyResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// Removes a title's favourite mark.
class RemoveToonFromFavoritesRequest final : public ClientRequest<EmptyResponse> {
public:
    explicit RemoveToonFromFavoritesRequest(std::int32_t toonId);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Delete; }
};

} // namespace Orvane::Protocol
