/*
 * Asks for the tag collection, narrowed by id and type filters that are read together with the
 * page settings when the query is built.
 */
#include "src/backend/requests/catalogue/ListAllTagsRequest.h"

namespace Orvane::Protocol {

ListAllTagsRequest::ListAllTagsRequest()
{
    _endpoint = "/v1/tags";
}

UrlParameters ListAllTagsRequest::GetUrlParameters() const
{
    return {
        {"filter[id]", ToUrlString(idFilter)},
        {"filter[type]", ToUrlString(typeFilter)},
        PageParameter(),
        PerPageParameter(),
    };
}

} // namespace Orvane::Protocol
