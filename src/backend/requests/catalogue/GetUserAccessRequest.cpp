/*
 * Addresses the access record of one title and switches the failure popup off once the path is
 * set.
 */
#include "src/backend/requests/catalogue/GetUserAccessRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetUserAccessRequest::GetUserAccessRequest(std::int32_t toonId)
{
    _endpoint = RequestPath::Format("/v1/toons/{0}/access", {toonId});
    showPopupOnFailure = false;
}

} // namespace Orvane::Protocol
