/*
 * Sets the fixed path of the ad status query and passes `guid` unchanged as its one URL parameter.
 */
#include "src/backend/requests/catalogue/GetApplovinStatusRequest.h"

namespace Orvane::Protocol {

GetApplovinStatusRequest::GetApplovinStatusRequest()
{
    _endpoint = "/v2/applovin/status";
}

UrlParameters GetApplovinStatusRequest::GetUrlParameters() const
{
    return {
        {"guid", guid},
    };
}

} // namespace Orvane::Protocol
