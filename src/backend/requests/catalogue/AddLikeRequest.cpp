/*
 * Builds the like endpoint at construction by putting the title id in place of `{0}`: 21 gives
 * `/v1/toons/21/like`.
 */
#include "src/backend/requests/catalogue/AddLikeRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

AddLikeRequest::AddLikeRequest(std::int32_t toonId)
{
    _endpoint = RequestPath::Format("/v1/toons/{0}/like", {toonId});
}

} // namespace Orvane::Protocol
