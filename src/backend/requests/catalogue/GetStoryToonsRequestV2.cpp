/*
 * Puts the title id in the path and turns three flag sets into URL parameters, reading them at
 * call time so they can change after construction.
 */
#include "src/backend/requests/catalogue/GetStoryToonsRequestV2.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetStoryToonsRequestV2::GetStoryToonsRequestV2(std::int32_t toonId)
{
    _endpoint = RequestPath::Format("/v2/toons/{0}/story-group", {toonId});
}

UrlParameters GetStoryToonsRequestV2::GetUrlParameters() const
{
    // The brackets are part of the parameter names.
    return {
        {"filter[type]", ToonTypeFlagsExtensions::ToUrlString(typeFilter)},
        {"include", ToonIncludeFlagsExtensions::ToUrlString(includeFlags)},
        {"fields[episodes]", ToonFieldsFlagsExtensions::ToUrlString(fieldsFlags)},
    };
}

} // namespace Orvane::Protocol
