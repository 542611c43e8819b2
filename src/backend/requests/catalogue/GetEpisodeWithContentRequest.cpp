/*
 * Builds the content path from the title id and then the episode id; 7 and 2 give
 * /v2/toons/7/episodes/2/content.
 */
#include "src/backend/requests/catalogue/GetEpisodeWithContentRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetEpisodeWithContentRequest::GetEpisodeWithContentRequest(std::int32_t toon, std::int32_t episode)
{
    _endpoint = RequestPath::Format("/v2/toons/{0}/episodes/{1}/content", {toon, episode});
}

} // namespace Orvane::Protocol
