/*
 * Points the likes list at its path; MarkableToonsPageRequest supplies the query.
 */
#include "src/backend/requests/catalogue/ListLikesRequest.h"

namespace Orvane::Protocol {

ListLikesRequest::ListLikesRequest()
{
    _endpoint = "/v1/toons/likes";
}

} // namespace Orvane::Protocol
