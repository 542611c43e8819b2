#pragma once

#include "src/backend/records/responses/LoginResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>
#include <string_view>

namespace Orvane::Protocol {

// Exchanges an OAuth 2 provider's access token for an account token; the Facebook login goes
// through it.
class LoginOAuth2Request final : public ClientRequest<LoginResponse> {
public:
    explicit LoginOAuth2Request(std::string provider);

    std::string accessToken;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
    UrlParameters GetUrlParameters() const override;

    static constexpr std::string_view FacebookProvider = "facebook";
};

} // namespace Orvane::Protocol
