/*
 * Sets a fixed endpoint; no account id is passed.
 */
#include "src/backend/requests/catalogue/DeleteAccountRequest.h"

namespace Orvane::Protocol {

DeleteAccountRequest::DeleteAccountRequest()
{
    _endpoint = "/v1/account/self-destroy";
}

} // namespace Orvane::Protocol
