#pragma once

#include "src/backend/records/responses/GetBlocksResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>
#include <vector>

namespace Orvane::Protocol {

// The server-assembled home blocks of the given slugs.
class GetBlocksRequest final : public ClientRequest<GetBlocksResponse> {
public:
    GetBlocksRequest();

    std::vector<std::string> slugs;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
