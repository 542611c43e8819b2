/*
 * Builds the favourite endpoint at construction by putting the title id in place of `{0}`: 21
 * gives `/v1/toons/21/favorite`.
 */
#include "src/backend/requests/catalogue/AddToonToFavoritesRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

AddToonToFavoritesRequest::AddToonToFavoritesRequest(std::int32_t toonId)
{
    _endpoint = RequestPath::Format("/v1/toons/{0}/favorite", {toonId});
}

} // namespace Orvane::Protocol
