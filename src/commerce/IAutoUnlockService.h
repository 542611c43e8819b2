#pragma once

#include <memory>

#include "src/backend/records/EpisodeAccessData.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Commerce {

// Whether the account lets the reader unlock a title's next episodes on its own.
class IAutoUnlockService {
public:
    virtual ~IAutoUnlockService() = default;
    virtual bool IsAutoUnlockEnabled(int toonId) const = 0;
    // Stores the account's choice for the title and reports a change to analytics.
    virtual void EnableAutoUnlock(int toonId, const std::shared_ptr<Protocol::EpisodeResource>& episode,
                                  bool enabled) = 0;
    // "auto_unlock_episode" for an episode the reader bought on its own; the access entry is
    // the one read before buying (null when the title had none for it).
    virtual void SendAutoUnlockEpisodeEvent(const Protocol::EpisodeResource& episode,
                                            const Protocol::EpisodeAccessData* episodeAccess, int contentVersion) = 0;
};

} // namespace Orvane::Commerce
