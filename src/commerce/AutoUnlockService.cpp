#include "src/commerce/AutoUnlockService.h"

#include "src/commerce/AutoUnlockData.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/IContentParametersCollector.h"

#include <vector>

namespace Orvane::Commerce {

std::set<int>* AutoUnlockService::EnabledToonIds() const
{
    auto data = _accountSpecificStorage.GetOrNew<AutoUnlockData>();
    if (!data) {
        Vessik::LogError("Unable to read the auto-unlock titles: " + data.Error(), LogChannel);
        return nullptr;
    }
    // An empty set is no change to write, so reading still writes nothing.
    if (!data->autoUnlockEnabledToonIds)
        data->autoUnlockEnabledToonIds.emplace();
    return &*data->autoUnlockEnabledToonIds;
}

bool AutoUnlockService::IsAutoUnlockEnabled(int toonId) const
{
    const std::set<int>* ids = EnabledToonIds();
    return ids != nullptr && ids->count(toonId) != 0;
}

void AutoUnlockService::EnableAutoUnlock(int toonId, const std::shared_ptr<Protocol::EpisodeResource>& episode,
                                         bool enabled)
{
    std::set<int>* ids = EnabledToonIds();
    if (ids == nullptr || (ids->count(toonId) != 0) == enabled)
        return;
    if (enabled)
        ids->insert(toonId);
    else
        ids->erase(toonId);
    _accountSpecificStorage.Save();

    std::vector<Analytics::EventParameter> parameters;
    if (episode)
        _contentParameters.CollectContentParameters(*episode, parameters);
    parameters.emplace_back("condition", enabled);
    _analyticsController.SendEvent("auto_unlock_settings_changed", parameters);
}

void AutoUnlockService::SendAutoUnlockEpisodeEvent(const Protocol::EpisodeResource& episode,
                                                   const Protocol::EpisodeAccessData* episodeAccess, int contentVersion)
{
    // An episode the title's record did not list was neither free nor open: it reads as bought
    // with coins, which is how the reader buys on its own.
    const Protocol::EpisodeAccessData noEntry;
    std::vector<Analytics::EventParameter> parameters;
    _contentParameters.CollectContentParameters(episode, episodeAccess != nullptr ? *episodeAccess : noEntry,
                                                contentVersion, parameters);
    _analyticsController.SendEvent("auto_unlock_episode", parameters);
}

} // namespace Orvane::Commerce
