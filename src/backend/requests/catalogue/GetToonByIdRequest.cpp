/*
 * Puts the title id into the path at construction and the two flag sets into the query when
 * GetUrlParameters runs.
 */
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetToonByIdRequest::GetToonByIdRequest(std::int32_t toon)
{
    // "toons" stands twice in this path, as in ListPublishedToonsRequest, which asks for the whole
    // collection.
    _endpoint = RequestPath::Format("/v2/toons/toons/{0}", {toon});
}

UrlParameters GetToonByIdRequest::GetUrlParameters() const
{
    return {
        {"include", ToonIncludeFlagsExtensions::ToUrlString(includeFlags)},
        {"fields[episodes]", ToonFieldsFlagsExtensions::ToUrlString(fieldsFlags)},
    };
}

} // namespace Orvane::Protocol
