/*
 * Sends an id token under the key "idToken" to the Apple login path, and marks the answer as
 * carrying credentials.
 */
#include "src/backend/requests/catalogue/LoginAppleRequest.h"

namespace Orvane::Protocol {

LoginAppleRequest::LoginAppleRequest()
{
    _endpoint = "/v2/account/mobile/login/apple";
    _responseHasCredentials = true;
}

UrlParameters LoginAppleRequest::GetUrlParameters() const
{
    return {
        {"idToken", idToken},
    };
}

} // namespace Orvane::Protocol
