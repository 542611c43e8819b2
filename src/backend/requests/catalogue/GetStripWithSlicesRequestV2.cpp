/*
 * Addresses one episode's strip by title and episode id, both fixed at construction, and turns the
 * failure popup off by default.
 */
#include "src/backend/requests/catalogue/GetStripWithSlicesRequestV2.h"

#include "src/backend/requests/catalogue/RequestPath.h"

namespace Orvane::Protocol {

GetStripWithSlicesRequestV2::GetStripWithSlicesRequestV2(std::int32_t toonId, std::int32_t episodeId)
{
    // Placeholders are filled by position, so ids 12 and 345 give
    // "/v2/toons/12/episodes/345/strip".
    _endpoint = RequestPath::Format("/v2/toons/{0}/episodes/{1}/strip", {toonId, episodeId});
    showPopupOnFailure = false;
}

} // namespace Orvane::Protocol
