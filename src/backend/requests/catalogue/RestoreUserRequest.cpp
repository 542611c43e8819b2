/*
 * Hands the token over unchanged as the whole request body and marks the response as one that
 * carries credentials.
 */
#include "src/backend/requests/catalogue/RestoreUserRequest.h"

#include <utility>

namespace Orvane::Protocol {

RestoreUserRequest::RestoreUserRequest(std::string token)
{
    _endpoint = "/v2/pvs/user/restore";
    _responseHasCredentials = true;
    _body = std::move(token);
    _contentType = "text/plain";
}

} // namespace Orvane::Protocol
