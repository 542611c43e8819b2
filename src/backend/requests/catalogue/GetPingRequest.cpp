/*
 * Sets the fixed ping path, which takes no id or parameter.
 */
#include "src/backend/requests/catalogue/GetPingRequest.h"

namespace Orvane::Protocol {

GetPingRequest::GetPingRequest()
{
    _endpoint = "/v1/system/ping";
}

} // namespace Orvane::Protocol
