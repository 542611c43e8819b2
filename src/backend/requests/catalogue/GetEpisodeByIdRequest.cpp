/*
 * Fixes the episode path from the two ids and turns the two flag sets into the `include` and
 * `fields` parameters.
 */
#include "src/backend/requests/catalogue/GetEpisodeByIdRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetEpisodeByIdRequest::GetEpisodeByIdRequest(std::int32_t toon, std::int32_t episode)
{
    _endpoint = RequestPath::Format("/v2/toons/{0}/episodes/{1}", {toon, episode});
}

UrlParameters GetEpisodeByIdRequest::GetUrlParameters() const
{
    // Flags are read at call time, so changes made after construction still count.
    return {
        {"include", EpisodeIncludeFlagsExtensions::ToUrlString(includeFlags)},
        {"fields", EpisodeFieldsFlagsExtensions::ToUrlString(fieldsFlags)},
    };
}

} // namespace Orvane::Protocol
