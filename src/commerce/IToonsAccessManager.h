#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/EpisodeAccessData.h"
#include "src/backend/records/ToonAccessData.h"

#include <memory>

namespace Orvane::Commerce {

// Per-title access data of the account, cached, and the episode questions asked of it.
class IToonsAccessManager {
public:
    virtual ~IToonsAccessManager() = default;

    // From the cache unless forced or nothing is cached; null when fetching failed.
    virtual Platform::Task<std::shared_ptr<Protocol::ToonAccessData>>
    GetToonAccess(int toonId, bool forceRequest, Platform::CancellationToken token) = 0;
    // The episode's entry of the access data, or null.
    virtual const Protocol::EpisodeAccessData* GetEpisodeAccessData(const Protocol::ToonAccessData& access,
                                                                    int episodeId) const = 0;
};

} // namespace Orvane::Commerce
