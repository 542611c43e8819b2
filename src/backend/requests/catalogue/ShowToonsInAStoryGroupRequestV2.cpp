/*
 * Fixes the path at construction but reads the type filter and include flags when the parameters
 * are requested, so both fields can still be set in between.
 */
#include "src/backend/requests/catalogue/ShowToonsInAStoryGroupRequestV2.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

ShowToonsInAStoryGroupRequestV2::ShowToonsInAStoryGroupRequestV2(std::string storyGroupId)
{
    _endpoint = "/v2/stories/" + RequestPath::Segment(storyGroupId) + "/toons";
}

UrlParameters ShowToonsInAStoryGroupRequestV2::GetUrlParameters() const
{
    return {
        {"filter[type]", ToonTypeFlagsExtensions::ToUrlString(typeFilter)},
        {"include", ToonIncludeFlagsExtensions::ToUrlString(includeFlags)},
    };
}

} // namespace Orvane::Protocol
