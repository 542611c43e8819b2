/*
 * Sends authenticationToken under the key "access_token" to the Facebook login path, and marks the
 * answer as carrying credentials.
 */
#include "src/backend/requests/catalogue/LoginFacebookRequest.h"

namespace Orvane::Protocol {

LoginFacebookRequest::LoginFacebookRequest()
{
    _endpoint = "/v2/account/mobile/login/facebook";
    _responseHasCredentials = true;
}

UrlParameters LoginFacebookRequest::GetUrlParameters() const
{
    return {
        {"access_token", authenticationToken},
    };
}

} // namespace Orvane::Protocol
