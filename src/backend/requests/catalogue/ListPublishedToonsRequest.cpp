/*
 * Asks for the title collection, with each narrowing, sorting and paging choice sent as a query
 * parameter built from the current fields.
 */
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"

namespace Orvane::Protocol {

ListPublishedToonsRequest::ListPublishedToonsRequest()
{
    _endpoint = "/v2/toons/toons";
}

UrlParameters ListPublishedToonsRequest::GetUrlParameters() const
{
    // Each filter has its entry here even when its field is empty. The type filter is a flag set
    // with its own text conversion, while the vector filters go through the request's ToUrlString.
    return {
        {"filter[id]", ToUrlString(idFilter)},
        {"filter[semantic_id]", ToUrlString(semanticIdFilter)},
        {"filter[story_group_id]", ToUrlString(storyGroupIdFilter)},
        {"filter[slug]", ToUrlString(slugFilter)},
        {"filter[tag_id]", ToUrlString(tagsIdFilter)},
        {"filter[type]", ToonTypeFlagsExtensions::ToUrlString(typeFilter)},
        {"include", ToonIncludeFlagsExtensions::ToUrlString(includeFlags)},
        {"fields[episodes]", ToonFieldsFlagsExtensions::ToUrlString(fieldsFlags)},
        {"sort", sort},
        PageParameter(),
        PerPageParameter(),
    };
}

} // namespace Orvane::Protocol
