/*
 * Gives the two community requests their endpoints and, for the bots request, passes the story
 * group id as a URL parameter.
 */
#include "src/community/UgmcClientRequest.h"

namespace Orvane::Protocol::Ugmc {

GetStoryGroupBots::GetStoryGroupBots(std::string storyGroupId) : storyGroupId(std::move(storyGroupId))
{
    _endpoint = "/ql/bot/storyGroupBots";
}

UrlParameters GetStoryGroupBots::GetUrlParameters() const
{
    return {{"storyGroupId", storyGroupId}};
}

GetQlUserProfileRequest::GetQlUserProfileRequest()
{
    _endpoint = "/ql/userProfile";
}

} // namespace Orvane::Protocol::Ugmc
