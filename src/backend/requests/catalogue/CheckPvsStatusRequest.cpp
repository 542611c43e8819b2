/*
 * Sends `transactionId` as the `transaction_id` query pair, read from the field whenever
 * GetUrlParameters is called.
 */
#include "src/backend/requests/catalogue/CheckPvsStatusRequest.h"

namespace Orvane::Protocol::Pvs {

CheckPvsStatusRequest::CheckPvsStatusRequest()
{
    _endpoint = "/v2/pvs/status";
}

UrlParameters CheckPvsStatusRequest::GetUrlParameters() const
{
    return {
        {"transaction_id", transactionId},
    };
}

} // namespace Orvane::Protocol::Pvs
