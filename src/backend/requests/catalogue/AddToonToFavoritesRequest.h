/*
 * Declares a POST that takes the title id in its constructor and adds no query pairs; the answer
 * is read into an EmptyResponse.
 */
#pragma once

#include "src/backend/records/EmptyResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// Marks a title as a favourite.
class AddToonToFavoritesRequest final : public ClientRequest<EmptyResponse> {
public:
    explicit AddToonToFavoritesRequest(std::int32_t toonId);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
};

} // namespace Orvane::Protocol
