/*
 * Lists the episodes of one title: the title id goes into the path at construction, while the
 * filter, flags and paging go into the query.
 */
#include "src/backend/requests/catalogue/ListPublishedEpisodesRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

ListPublishedEpisodesRequest::ListPublishedEpisodesRequest(std::int32_t toon)
{
    _endpoint = RequestPath::Format("/v2/toons/{0}/episodes", {toon});
}

// Reads the fields afresh on each call, so a changed page or filter shows in the next query.
UrlParameters ListPublishedEpisodesRequest::GetUrlParameters() const
{
    return {
        {"filter[id]", ToUrlString(idFilter)},
        {"include", EpisodeIncludeFlagsExtensions::ToUrlString(includeFlags)},
        PageParameter(),
        PerPageParameter(),
        {"fields", EpisodeFieldsFlagsExtensions::ToUrlString(fieldsFlags)},
    };
}

} // namespace Orvane::Protocol
