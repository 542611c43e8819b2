/*
 * Addresses one title's mark under the singular "favorite"; the list of marked titles uses
 * "/v1/toons/favorites".
 */
#include "src/backend/requests/catalogue/RemoveToonFromFavoritesRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

RemoveToonFromFavoritesRequest::RemoveToonFromFavoritesRequest(std::int32_t toonId)
{
    _endpoint = RequestPath::Format("/v1/toons/{0}/favorite", {toonId});
}

} // namespace Orvane::Protocol
