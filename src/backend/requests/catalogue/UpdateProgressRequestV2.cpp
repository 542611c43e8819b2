/*
 * Fixes both ids in the path at construction and reads currentPosition when the parameters are
 * requested, so the position can be set after construction.
 */
#include "src/backend/requests/catalogue/UpdateProgressRequestV2.h"

#include "src/backend/requests/catalogue/RequestPath.h"

#include <string>

namespace Orvane::Protocol {

UpdateProgressRequestV2::UpdateProgressRequestV2(std::int32_t toonId, std::int32_t episodeId)
{
    _endpoint = RequestPath::Format("/v2/toons/{0}/episodes/{1}/progress", {toonId, episodeId});
}

UrlParameters UpdateProgressRequestV2::GetUrlParameters() const
{
    return {
        {"current_position", std::to_string(currentPosition)},
    };
}

} // namespace Orvane::Protocol
