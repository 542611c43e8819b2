#pragma once

#include "platform/runtime/Event.h"

namespace Orvane::Reader {

// The episode reader's entry point, as screens of earlier subsystems open it.
class IReadPageScreenManager {
public:
    virtual ~IReadPageScreenManager() = default;

    // Opens the reader on the episode, or moves the open reader to it. Runs on its own and
    // reports its own failures; callers do not wait for it.
    virtual void OpenOrUpdateAsync(int toonId, int episodeId, bool isAutoUnlockApplicable) = 0;

    // The reader's screen shows this episode of this title now.
    virtual bool IsReadPageAlreadyOpened(int toonId, int episodeId) const
    {
        (void)toonId;
        (void)episodeId;
        return false;
    }
    // The reader holds this title with this episode as its current one, shown or not.
    virtual bool IsCurrentEpisode(int toonId, int episodeId) const
    {
        (void)toonId;
        (void)episodeId;
        return false;
    }
    // Raised whenever the reader opens or refreshes an episode; null where nothing raises it.
    virtual Platform::Event<>* ScreenOpenedEvent() { return nullptr; }
};

} // namespace Orvane::Reader
