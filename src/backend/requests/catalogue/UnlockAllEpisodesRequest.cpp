/*
 * Writes the title id into both the path and a query pair, which is why the constructor keeps it
 * for GetUrlParameters.
 */
#include "src/backend/requests/catalogue/UnlockAllEpisodesRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

#include <string>

namespace Orvane::Protocol {

UnlockAllEpisodesRequest::UnlockAllEpisodesRequest(std::int32_t toonId)
{
    _endpoint = RequestPath::Format("/v1/toons/{0}/unlock", {toonId});
    showPopupOnFailure = true;
    _toonId = toonId;
}

UrlParameters UnlockAllEpisodesRequest::GetUrlParameters() const
{
    return {
        {"toon", std::to_string(_toonId)},
    };
}

} // namespace Orvane::Protocol
