/*
 * Declares a GET request whose only input is the tag id given at construction; it adds no query
 * parameters of its own.
 */
#pragma once

#include "src/backend/records/responses/GetTagByIdResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <cstdint>

namespace Orvane::Protocol {

// One tag by its id.
class GetTagByIdRequest final : public ClientRequest<GetTagByIdResponse> {
public:
    explicit GetTagByIdRequest(std::int32_t tag);

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol
