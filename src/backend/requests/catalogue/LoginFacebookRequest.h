#pragma once

#include "src/backend/records/responses/LoginResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>

namespace Orvane::Protocol {

// The older Facebook login; the app logs in through LoginOAuth2Request instead.
class LoginFacebookRequest final : public ClientRequest<LoginResponse> {
public:
    LoginFacebookRequest();

    std::string authenticationToken;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
    UrlParameters GetUrlParameters() const override;
};

} // namespace Orvane::Protocol
