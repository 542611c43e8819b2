/*
 * Points the favourites list at its path; the query comes from MarkableToonsPageRequest.
 */
#include "src/backend/requests/catalogue/ListFavoritesRequest.h"

namespace Orvane::Protocol {

ListFavoritesRequest::ListFavoritesRequest()
{
    _endpoint = "/v1/toons/favorites";
}

} // namespace Orvane::Protocol
