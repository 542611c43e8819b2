/*
 * Writes both ids into the audio path at construction; toon 12 and episode 3 give
 * /v2/toons/12/episodes/3/audio.
 */
#include "src/backend/requests/catalogue/GetAudioRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetAudioRequest::GetAudioRequest(std::int32_t toon, std::int32_t episode)
{
    _endpoint = RequestPath::Format("/v2/toons/{0}/episodes/{1}/audio", {toon, episode});
}

} // namespace Orvane::Protocol
