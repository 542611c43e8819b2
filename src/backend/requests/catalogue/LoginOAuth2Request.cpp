/*
 * Logs in at a path that ends in the provider's name, with the access token sent as a parameter.
 */
#include "src/backend/requests/catalogue/LoginOAuth2Request.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

LoginOAuth2Request::LoginOAuth2Request(std::string provider)
{
    // Encoding keeps the provider to one segment: "a/b" becomes "a%2Fb".
    _endpoint = "/v2/account/mobile/login/oauth2/" + RequestPath::Segment(provider);
    _responseHasCredentials = true;
}

UrlParameters LoginOAuth2Request::GetUrlParameters() const
{
    return {
        {"access_token", accessToken},
    };
}

} // namespace Orvane::Protocol
