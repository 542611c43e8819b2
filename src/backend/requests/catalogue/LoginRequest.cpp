/*
 * Takes the access token at construction and sends it as the login's only parameter.
 */
#include "src/backend/requests/catalogue/LoginRequest.h"

#include <utility>

namespace Orvane::Protocol {

LoginRequest::LoginRequest(std::string accessToken)
{
    _endpoint = "/v1/account/mobile/login";
    _responseHasCredentials = true;
    // The parameter hides the member of the same name, so "this->" is needed.
    this->accessToken = std::move(accessToken);
}

UrlParameters LoginRequest::GetUrlParameters() const
{
    return {
        {std::string(AccessToken), accessToken},
    };
}

} // namespace Orvane::Protocol
