/*
 * Builds the claim endpoint at construction from the subscription id: 31 gives
 * `/v2/account/subscriptions/31/claim`.
 */
#include "src/backend/requests/catalogue/ClaimDailyCoinsRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

ClaimDailyCoinsRequest::ClaimDailyCoinsRequest(std::int32_t subscription)
{
    _endpoint = RequestPath::Format("/v2/account/subscriptions/{0}/claim", {subscription});
}

} // namespace Orvane::Protocol
