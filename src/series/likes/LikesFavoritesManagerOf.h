#pragma once

#include "src/backend/client/Client.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/series/likes/LikesFavoritesManagerBase.h"

#include <memory>
#include <vector>

namespace Orvane::Series {

// A flag service made of its kind's list, add and remove requests.
template <class TListResponse, class TListRequest, class TAddRequest, class TRemoveRequest>
class LikesFavoritesManagerOf : public LikesFavoritesManagerBase<TListResponse> {
    using Base = LikesFavoritesManagerBase<TListResponse>;

public:
    LikesFavoritesManagerOf(Network::Client& client, Login::UserProfile& userProfile)
        : Base(client, userProfile, client.OnShowRequestErrorPopup())
    {
    }
    // requestErrorPopup: raised to show the failed-request popup.
    LikesFavoritesManagerOf(Protocol::IGameClient& client, Login::IUserProfile& userProfile,
                            Platform::Event<int>& requestErrorPopup)
        : Base(client, userProfile, requestErrorPopup)
    {
    }

protected:
    std::shared_ptr<typename Base::ListRequest> CreateListRequest(const std::vector<int>& toonIds) override
    {
        auto request = std::make_shared<TListRequest>();
        request->toonIdFilter.assign(toonIds.begin(), toonIds.end());
        request->typeFilter = Protocol::ToonTypeFlags::All;
        // All on one page, unless the back end caps the page size.
        request->perPage = static_cast<int>(toonIds.size());
        return request;
    }
    std::shared_ptr<typename Base::SetRequest> CreateAddRequest(int toonId) override
    {
        return std::make_shared<TAddRequest>(toonId);
    }
    std::shared_ptr<typename Base::SetRequest> CreateRemoveRequest(int toonId) override
    {
        return std::make_shared<TRemoveRequest>(toonId);
    }
};

} // namespace Orvane::Series
