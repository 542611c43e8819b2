#pragma once

#include "src/backend/records/responses/AuthTokenData.h"
#include "src/backend/requests/ClientRequest.h"

namespace Orvane::Protocol::Ugmc {

// The community service's access token, asked of the content back end; the body is the record
// itself.
class GetAuthTokenRequest final : public ClientRequest<AuthTokenData> {
public:
    GetAuthTokenRequest();

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol::Ugmc
