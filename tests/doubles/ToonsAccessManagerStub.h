/*
 * Supplies neutral answers to the toon access questions, so a derived test class overrides just
 * the ones it exercises. The asynchronous members are coroutines that finish with false, and the
 * pass queries answer false, zero time or zero counts. `IsEpisodeAccess` is the exception: it
 * reads the data it is given, so a test can open an episode through that data without overriding
 * anything.
 */
#pragma once

#include "src/commerce/IToonsAccessManager.h"

namespace Orvane::Commerce::Testing {

// The questions and unlocks a test does not care about: nothing is open, nothing unlocks. Tests
// derive from it and answer what they exercise.
class ToonsAccessManagerStub : public IToonsAccessManager {
public:
    Platform::Task<bool> HasToonAccess(int, int) override { co_return false; }
    Platform::Task<bool> IsUnlockAvailable(int, int, AccessType) override { co_return false; }
    Platform::Task<bool> UnlockEpisode(int, int, AccessType, std::optional<Protocol::ToonTypeSingle>, bool) override
    {
        co_return false;
    }
    Platform::Task<bool> TryToUnlockAllEpisodes(int) override { co_return false; }
    bool IsEpisodeAccess(const Protocol::ToonAccessData* access, int episodeId) const override
    {
        // Null access data gives a null episode, which reads as closed. Otherwise either flag is
        // enough: a free episode is open even when `hasAccess` is false.
        const Protocol::EpisodeAccessData* episode = access ? GetEpisodeAccessData(*access, episodeId) : nullptr;
        return episode && (episode->isFree || episode->hasAccess);
    }
    bool IsDailyPassUnlockAvailable(const Protocol::ToonAccessData&, int) const override { return false; }
    bool IsDailyPassInteractable(const Protocol::ToonAccessData&, int) const override { return false; }
    bool IsAdPassUnlockAvailable(const Protocol::ToonAccessData&, int) const override { return false; }
    bool IsAdPassInteractable(const Protocol::ToonAccessData&, int) const override { return false; }
    bool IsDailyPassAnyEpisodeAvailable(const Protocol::ToonAccessData&) const override { return false; }
    bool IsAdPassAnyEpisodeAvailable(const Protocol::ToonAccessData&) const override { return false; }
    bool IsAnyToonEpisodeLockedAndBuyoutAvailable(const Protocol::ToonAccessData&) const override { return false; }
    TimeSpan GetPassTimerLeft(const std::optional<std::string>&) const override { return TimeSpan::Zero(); }
    // The count is a pair of zeros whatever the data or the pass type.
    std::pair<int, int> GetPassAccessCount(const Protocol::ToonAccessData&, PassType) const override { return {0, 0}; }
};

} // namespace Orvane::Commerce::Testing
