/*
 * Puts the title id in the path and asks for episode progress only when the flag is set.
 */
#include "src/backend/requests/catalogue/GetProgressRequestV2.h"

#include "src/backend/requests/catalogue/RequestPath.h"

#include <optional>
#include <string>

namespace Orvane::Protocol {

GetProgressRequestV2::GetProgressRequestV2(std::int32_t toonId)
{
    _endpoint = RequestPath::Format("/v2/toons/{0}/progress", {toonId});
}

UrlParameters GetProgressRequestV2::GetUrlParameters() const
{
    // The literal is wrapped explicitly because a char array and nullopt have no common type;
    // false gives an absent value, not an empty string.
    return {
        {"include", includeEpisodeProgress ? std::optional<std::string>("episodeProgress") : std::nullopt},
    };
}

} // namespace Orvane::Protocol
