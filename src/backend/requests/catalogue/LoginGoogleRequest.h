#pragma once

#include "src/backend/records/responses/LoginResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>

namespace Orvane::Protocol {

// Exchanges a Google sign-in id token for an account token.
class LoginGoogleRequest final : public ClientRequest<LoginResponse> {
public:
    LoginGoogleRequest();

    std::string idToken;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
