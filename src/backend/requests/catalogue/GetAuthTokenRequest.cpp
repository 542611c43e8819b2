/*
 * Sets a fixed path and marks the response as one that carries credentials.
 */
#include "src/backend/requests/catalogue/GetAuthTokenRequest.h"

namespace Orvane::Protocol::Ugmc {

GetAuthTokenRequest::GetAuthTokenRequest()
{
    _endpoint = "/v2/ugmc/auth-token";
    _responseHasCredentials = true;
}

} // namespace Orvane::Protocol::Ugmc
