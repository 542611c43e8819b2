#pragma once

#include "platform/di/ILateTickable.h"
#include "platform/runtime/Subscription.h"
#include "src/backend/records/MarkableToonResource.h"
#include "src/backend/requests/IPaginationRequest.h"
#include "src/backend/requests/MultipageRequest.h"
#include "src/core/logging/Vessik.h"
#include "src/series/likes/LikesFavoritesFlags.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace Orvane::Series {

// The flags of one kind of mark (likes or favourites) over the list response of its kind.
// Titles asked for during a frame are fetched together at the frame's end, in one list
// request filtered by their ids; a title in flight is never asked for twice.
template <class TListResponse>
class LikesFavoritesManagerBase : public LikesFavoritesFlags, public Platform::ILateTickable {
public:
    using ListRequest = Protocol::IPaginationRequest<TListResponse, Protocol::MarkableToonResource>;
    using Loader = Protocol::MultipageRequest<TListResponse, Protocol::MarkableToonResource>;

    void LateTick() override
    {
        if (_requestedToonIds.empty())
            return;
        std::vector<int> ids(_requestedToonIds.begin(), _requestedToonIds.end());
        // A stable address for the same titles.
        std::sort(ids.begin(), ids.end());
        _activeListRequestsIds.insert(ids.begin(), ids.end());
        _requestedToonIds.clear();

        std::shared_ptr<Loader> loader = Loader::Create(CreateListRequest(ids), _client);
        Loader* key = loader.get();
        ActiveListRequest& active = _activeListRequests[key];
        active.loader = loader;
        active.toonIds = std::move(ids);
        active.loaded = loader->OnEverythingLoaded().Subscribe([this, key] { OnRequestCompleted(key); });
        active.failed = loader->OnLoadingFailed().Subscribe(
            [this](const std::exception_ptr& failure) { ReportUnnoticedFailure(failure); });
        loader->LoadEverything();
    }

protected:
    using LikesFavoritesFlags::LikesFavoritesFlags;

    // The list of the account's marks among the given titles.
    virtual std::shared_ptr<ListRequest> CreateListRequest(const std::vector<int>& toonIds) = 0;

    void ReloadListRequestsWith(int toonId) override
    {
        std::vector<std::shared_ptr<Loader>> asking;
        for (const auto& [key, active] : _activeListRequests)
            if (std::find(active.toonIds.begin(), active.toonIds.end(), toonId) != active.toonIds.end())
                asking.push_back(active.loader);
        for (const std::shared_ptr<Loader>& loader : asking) {
            loader->ResetData();
            loader->LoadEverything();
        }
    }

    void DisposeListRequests() override
    {
        auto running = std::move(_activeListRequests);
        _activeListRequests.clear();
        for (auto& [key, active] : running) {
            active.loaded.Reset();
            active.failed.Reset();
            active.loader->Dispose();
        }
    }

private:
    struct ActiveListRequest {
        std::shared_ptr<Loader> loader;
        // The asked titles not found in the answer so far.
        std::vector<int> toonIds;
        Platform::Subscription loaded;
        Platform::Subscription failed;
    };

    void OnRequestCompleted(Loader* key)
    {
        auto found = _activeListRequests.find(key);
        if (found == _activeListRequests.end()) {
            Logging::Vessik::LogError("Couldn't find multipageRequest instance in active requests", LogChannel);
            return;
        }
        // Kept until the end: this runs inside the loader's own event.
        ActiveListRequest active = std::move(found->second);
        _activeListRequests.erase(found);

        DueEvents due;
        const int total = active.loader->Total();
        for (int index = 0; index < total; ++index) {
            std::shared_ptr<Protocol::MarkableToonResource> mark = active.loader->GetOrRequestElementAt(index);
            if (!mark)
                continue;
            Learn(mark->toonId, true, due);
            std::erase(active.toonIds, mark->toonId);
        }
        for (int toonId : active.toonIds)
            Learn(toonId, false, due);
        active.loader->Dispose();
        Raise(due);
    }

    std::map<Loader*, ActiveListRequest> _activeListRequests;
};

} // namespace Orvane::Series
