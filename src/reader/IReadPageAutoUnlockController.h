#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"

namespace Orvane::Reader {

// Unlocks and appends neighbouring episodes of the open reader.
class IReadPageAutoUnlockController {
public:
    virtual ~IReadPageAutoUnlockController() = default;

    virtual void Init() = 0;
    // Fetches the episode's content, marks it loaded and has the screen refresh its list
    // keeping the rows on screen in place.
    virtual Platform::Task<> RequestAndAppendEpisode(int episodeId) = 0;
    // Stops any automatic append; a full reload follows.
    virtual void Cancel() = 0;
    // An unlock attempt is running; the episode row buttons wait for it.
    virtual bool IsRequestInProgress() const = 0;
    virtual Platform::Event<bool>& OnRequestInProgressStatusChanged() = 0;
};

} // namespace Orvane::Reader
