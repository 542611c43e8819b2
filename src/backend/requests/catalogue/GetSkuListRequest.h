/*
 * Declares the GET for product descriptions; the constructor takes no arguments, so callers fill
 * in the product afterwards.
 */
#pragma once

#include "src/backend/records/responses/GetSkuListResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>

namespace Orvane::Protocol {

// The server's descriptions of store products.
class GetSkuListRequest final : public ClientRequest<GetSkuListResponse> {
public:
    GetSkuListRequest();

    // Starts empty and is read when GetUrlParameters runs, so set it before then.
    std::string productId;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
