/*
 * Keeps reading positions and the sets of started and completed episodes in the current account's
 * records. Each call fetches its record through GetOrNew and gives up when that fails; a change is
 * made on the fetched record and followed by Save. The started and completed functions share two
 * helpers, which receive a pointer to member naming the set to work on, so both sets obey the same
 * rules.
 */
#include "src/core/storage/AccountSpecificStorageExtensions.h"

#include <optional>
#include <set>

#include "src/core/storage/EpisodesReadingSaveData.h"
#include "src/core/storage/UserProgressStorageData.h"

namespace Orvane::StorageSystem {

namespace {

using EpisodeSet = std::optional<std::set<int>> UserProgressStorageData::*;

// True only when the id was new to the set and Save was called. A repeated id returns false
// without saving, just as an unreadable record does.
bool TrySaveEpisode(AccountSpecificStorage& accountStorage, EpisodeSet set, int episodeId)
{
    auto data = accountStorage.GetOrNew<UserProgressStorageData>();
    if (!data)
        return false;
    auto& episodes = (*data).*set;
    // The set is absent until its first episode, so it has to exist before the insert.
    if (!episodes)
        episodes.emplace();
    if (!episodes->insert(episodeId).second)
        return false;
    accountStorage.Save();
    return true;
}

bool TryGetEpisodeCount(AccountSpecificStorage& accountStorage, EpisodeSet set, int& count)
{
    // Cleared first, so that every false result leaves a count of 0. Absent and empty sets both
    // give false, hence true comes with at least 1.
    count = 0;
    auto data = accountStorage.GetOrNew<UserProgressStorageData>();
    if (!data)
        return false;
    const auto& episodes = (*data).*set;
    if (!episodes || episodes->empty())
        return false;
    count = static_cast<int>(episodes->size());
    return true;
}

} // namespace

void AccountSpecificStorageExtensions::SaveReadEpisodeId(AccountSpecificStorage& accountStorage, int toonId,
                                                         int episodeId)
{
    auto data = accountStorage.GetOrNew<EpisodesReadingSaveData>();
    if (!data)
        return;
    if (!data->episodesIdByToonId)
        data->episodesIdByToonId.emplace();
    (*data->episodesIdByToonId)[toonId] = episodeId;
    // Saves on each call, even for an unchanged position; storing 5 and then 3 for one toonId
    // leaves 3.
    accountStorage.Save();
}

bool AccountSpecificStorageExtensions::TryGetCurrentReadEpisodeId(AccountSpecificStorage& accountStorage, int toonId,
                                                                  int& episodeId)
{
    episodeId = 0;
    auto data = accountStorage.GetOrNew<EpisodesReadingSaveData>();
    if (!data)
        return false;
    // This empty map only lets the lookup run without a further check; nothing is saved here.
    if (!data->episodesIdByToonId)
        data->episodesIdByToonId.emplace();
    const auto found = data->episodesIdByToonId->find(toonId);
    if (found == data->episodesIdByToonId->end())
        return false;
    episodeId = found->second;
    return true;
}

bool AccountSpecificStorageExtensions::TrySaveStartedEpisode(AccountSpecificStorage& accountStorage, int episodeId)
{
    return TrySaveEpisode(accountStorage, &UserProgressStorageData::episodeStartedAccumulated, episodeId);
}

bool AccountSpecificStorageExtensions::TryGetStartedEpisodeAccumulated(AccountSpecificStorage& accountStorage,
                                                                       int& count)
{
    return TryGetEpisodeCount(accountStorage, &UserProgressStorageData::episodeStartedAccumulated, count);
}

bool AccountSpecificStorageExtensions::TrySaveCompletedEpisode(AccountSpecificStorage& accountStorage, int episodeId)
{
    return TrySaveEpisode(accountStorage, &UserProgressStorageData::episodeCompletedAccumulated, episodeId);
}

bool AccountSpecificStorageExtensions::TryGetCompletedEpisodeAccumulated(AccountSpecificStorage& accountStorage,
                                                                         int& count)
{
    return TryGetEpisodeCount(accountStorage, &UserProgressStorageData::episodeCompletedAccumulated, count);
}

} // namespace Orvane::StorageSystem
