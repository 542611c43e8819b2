#pragma once

namespace Orvane::Reader {

// The episode reader's entry point, as screens of earlier subsystems open it.
class IReadPageScreenManager {
public:
    virtual ~IReadPageScreenManager() = default;

    // Opens the reader on the episode, or moves the open reader to it. Runs on its own and
    // reports its own failures; callers do not wait for it.
    virtual void OpenOrUpdateAsync(int toonId, int episodeId, bool isAutoUnlockApplicable) = 0;
};

} // namespace Orvane::Reader
