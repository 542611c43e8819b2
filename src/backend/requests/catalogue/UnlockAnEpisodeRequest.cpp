/*
 * Checks the access type once, in the constructor, so an object that exists has a type with a
 * known word. GetUrlParameters can then look the same word up again with no check of its own.
 */
#include "src/backend/requests/catalogue/UnlockAnEpisodeRequest.h"

#include "src/backend/requests/catalogue/RequestPath.h"

#include <stdexcept>
#include <string>

namespace Orvane::Protocol {

UnlockAnEpisodeRequest::UnlockAnEpisodeRequest(std::int32_t toonId, std::int32_t episodeId, AccessType accessType)
    : _episodeId(episodeId), _toonId(toonId), _accessType(accessType)
{
    const std::string_view method = GetStringAccessType(accessType);
    // An unknown method must not fall back to one that spends the user's coins.
    if (method.empty())
        throw std::invalid_argument("Unknown access type " + std::to_string(static_cast<std::int32_t>(accessType)));
    // Title 5, episode 50 and Coins give /v1/toons/5/episodes/50/unlock/coins.
    _endpoint = RequestPath::Format("/v1/toons/{0}/episodes/{1}/unlock/", {toonId, episodeId}) + std::string(method);
    showPopupOnFailure = true;
}

UrlParameters UnlockAnEpisodeRequest::GetUrlParameters() const
{
    return {
        {"episode", std::to_string(_episodeId)},
        {"toon", std::to_string(_toonId)},
        {"type", std::string(GetStringAccessType(_accessType))},
    };
}

std::string_view UnlockAnEpisodeRequest::GetStringAccessType(AccessType accessType)
{
    switch (accessType) {
    case AccessType::Coins:
        return "coins";
    case AccessType::DailyPass:
        return "daily_pass";
    case AccessType::AddPass:
        return "ad_pass";
    }
    // Reached when a number outside the three cases was cast to the enum; the empty result makes
    // the constructor throw.
    return {};
}

} // namespace Orvane::Protocol
