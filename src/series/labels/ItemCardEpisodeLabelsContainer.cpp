/*
 * Marks an episode card as "up" while the episode's age in hours stays within a configured bound.
 * The age is measured against the injected clock whenever a record is set, so a badge already
 * shown is not reconsidered as time passes.
 */
#include "src/series/labels/ItemCardEpisodeLabelsContainer.h"

#include "platform/di/Container.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/ToonLabelsConfig.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/DateExtensions.h"
#include "src/series/labels/ToonLabels.h"

namespace Orvane::Series {

void ItemCardEpisodeLabelsContainer::Inject(Platform::Container& container)
{
    LabelsContainer::Inject(container);
    _timeManager = container.TryResolve<ITimeManager>();
    // The configuration is optional: _config stays null without the controller, and the id
    // selection falls back to defaults.
    if (auto* gameBalance = container.TryResolve<Config::GameBalanceController>())
        _config = gameBalance->GetConfig<ToonLabelsConfig>(FirebaseNames::ToonLabelsConfig);
    if (!_timeManager)
        Vessik::LogError("Unable to show the episode labels: the clock is missing", LogChannel);
}

std::vector<std::string_view> ItemCardEpisodeLabelsContainer::GetRequestedLabelIds() const
{
    std::vector<std::string_view> ids;
    // Without a release time or a clock there is no age to compare, so nothing is requested.
    if (!_data || !_data->releasedAt || !_timeManager)
        return ids;
    static const ToonLabelsConfig defaults;
    const ToonLabelsConfig& config = _config ? *_config : defaults;
    // With a bound of 24, a release 23.5 hours ago passes and one 25 hours ago does not.
    const double hours =
        (_timeManager->UtcNow() - DateExtensions::FromUnixTimeSeconds(*_data->releasedAt)).TotalHours();
    // An episode released in the future counts as recent too.
    if (hours <= config.maxHoursOffsetToShowUpLabelOnEpisodes)
        ids.push_back(ToonLabels::Up);
    return ids;
}

} // namespace Orvane::Series
