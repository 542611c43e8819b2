/*
 * Declares a login that, unlike the other login requests here, takes its token through the
 * constructor.
 */
#pragma once

#include "src/backend/records/responses/LoginResponse.h"
#include "src/backend/requests/ClientRequest.h"

#include <string>
#include <string_view>

namespace Orvane::Protocol {

// The first version of the login.
class LoginRequest final : public ClientRequest<LoginResponse> {
public:
    explicit LoginRequest(std::string accessToken);

    std::string accessToken;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
    UrlParameters GetUrlParameters() const override;

    // The parameter's key, not the token; it differs from the accessToken field only in its first
    // letter.
    static constexpr std::string_view AccessToken = "access_token";
};

} // namespace Orvane::Protocol
