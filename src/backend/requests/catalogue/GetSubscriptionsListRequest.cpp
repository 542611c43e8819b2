/*
 * Points the subscriptions request at its fixed path; it takes no input.
 */
#include "src/backend/requests/catalogue/GetSubscriptionsListRequest.h"

namespace Orvane::Protocol {

GetSubscriptionsListRequest::GetSubscriptionsListRequest()
{
    _endpoint = "/v2/account/subscriptions";
}

} // namespace Orvane::Protocol
