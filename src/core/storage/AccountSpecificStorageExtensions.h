#pragma once

#include "src/core/storage/AccountSpecificStorage.h"

namespace Orvane::StorageSystem {

// Reading positions and started/completed episodes of the current account. A record that
// cannot be read counts as empty and is never overwritten from here.
class AccountSpecificStorageExtensions final {
public:
    AccountSpecificStorageExtensions() = delete;

    static void SaveReadEpisodeId(AccountSpecificStorage& accountStorage, int toonId, int episodeId);
    static bool TryGetCurrentReadEpisodeId(AccountSpecificStorage& accountStorage, int toonId, int& episodeId);
    static bool TrySaveStartedEpisode(AccountSpecificStorage& accountStorage, int episodeId);
    static bool TryGetStartedEpisodeAccumulated(AccountSpecificStorage& accountStorage, int& count);
    static bool TrySaveCompletedEpisode(AccountSpecificStorage& accountStorage, int episodeId);
    static bool TryGetCompletedEpisodeAccumulated(AccountSpecificStorage& accountStorage, int& count);
};

} // namespace Orvane::StorageSystem
