/*
 * Addresses the video of one episode; title 5 and episode 9 give "/v2/toons/5/episodes/9/video".
 */
#include "src/backend/requests/catalogue/GetVideoRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetVideoRequest::GetVideoRequest(std::int32_t toon, std::int32_t episode)
{
    _endpoint = RequestPath::Format("/v2/toons/{0}/episodes/{1}/video", {toon, episode});
}

} // namespace Orvane::Protocol
