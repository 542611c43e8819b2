#pragma once

#include "src/backend/requests/ClientRequest.h"
#include "src/community/IUgmcClient.h"
#include "src/community/UgmcRecords.h"

#include <string>
#include <vector>

namespace Orvane::Protocol::Ugmc {

// Base of every community-API request. Its header list ("Accept", "X-Locale") is built as for
// the content API but the community transport never sends it.
template <class TResponse>
class UgmcClientRequest : public BasicClientRequest<TResponse, Orvane::Ugmc::IUgmcClient> {
protected:
    UgmcClientRequest() = default;
};

// The bots of one story group (0 or more), a bare JSON array.
class GetStoryGroupBots final : public UgmcClientRequest<std::vector<QlBotInfo>> {
public:
    explicit GetStoryGroupBots(std::string storyGroupId = {});

    std::string storyGroupId;

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override;
};

// The signed-in user's community profile, a bare JSON object.
class GetQlUserProfileRequest final : public UgmcClientRequest<QlUserProfileInfo> {
public:
    GetQlUserProfileRequest();

    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

} // namespace Orvane::Protocol::Ugmc
