/*
 * Builds the strip path from both ids and turns off the popup on failure.
 */
#include "src/backend/requests/catalogue/GetStripWithSlicesRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetStripWithSlicesRequest::GetStripWithSlicesRequest(std::int32_t toonId, std::int32_t episodeId)
{
    _endpoint = RequestPath::Format("/v1/toons/{0}/episodes/{1}/strip", {toonId, episodeId});
    // Runs after the base constructor, so it replaces the value set there.
    showPopupOnFailure = false;
}

} // namespace Orvane::Protocol
