/*
 * Sends an id token under the key "idToken" to the Google login path, and marks the answer as
 * carrying credentials.
 */
#include "src/backend/requests/catalogue/LoginGoogleRequest.h"

namespace Orvane::Protocol {

LoginGoogleRequest::LoginGoogleRequest()
{
    _endpoint = "/v2/account/mobile/login/google";
    _responseHasCredentials = true;
}

UrlParameters LoginGoogleRequest::GetUrlParameters() const
{
    return {
        {"idToken", idToken},
    };
}

} // namespace Orvane::Protocol
