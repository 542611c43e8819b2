/*
 * Collects distinct finished episodes in the saved state and opens the rate-us popup once enough
 * are done and the repeat delay has passed. Reading progress events drive it, while a change of
 * login only re-reads the saved state. Completing the flow sets a flag there that silences the
 * progress handler for good.
 */
#include "src/engagement/rateus/RateUsManager.h"

#include "src/core/config/records/RateUsConfig.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/IStorage.h"
#include "src/core/time/ITimeManager.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/rateus/RateUsSaveData.h"
#include "src/screens/IScreenManager.h"

#include <cmath>
#include <utility>

namespace Orvane::Engagement {

RateUsManager::RateUsManager(Dependencies dependencies) : _d(std::move(dependencies)) { }

RateUsManager::~RateUsManager() = default;

void RateUsManager::Initialize()
{
    ReadSaveData();
    // Taken once, before the subscriptions, so the progress handler keeps working with this object
    // even if the source later returns another.
    _config = _d.config();
    _progressSubscription =
        _d.readingProgressChanged.Subscribe([this](const std::shared_ptr<Protocol::EpisodeResource>& episode, int,
                                                   float progress) { OnReadingProgressChanged(episode, progress); });
    // The flag itself is ignored: logging in and logging out both re-read the record.
    _loginSubscription = _d.loginStatusChanged.Subscribe([this](bool) { ReadSaveData(); });
}

void RateUsManager::Dispose()
{
    _progressSubscription.Reset();
    _loginSubscription.Reset();
}

void RateUsManager::ReadSaveData()
{
    auto record = _d.storage.GetOrNew<RateUsSaveData>();
    if (!record)
        Logging::Vessik::LogError("Unable to read the rate-us save data: " + record.Error(), LogChannel);
    _saveData = record.Record();
}

void RateUsManager::SetRateUsFlowCompleted()
{
    if (_saveData == nullptr)
        return;
    _saveData->isRateUsFlowCompleted = true;
    _d.storage.Save();
}

void RateUsManager::OnReadingProgressChanged(const std::shared_ptr<Protocol::EpisodeResource>& episode, float progress)
{
    // Only a full 1.0 counts as finished; 0.99 does not. A disabled configuration returns before
    // the insert, so episodes finished meanwhile are not collected.
    if (_saveData == nullptr || !episode || _saveData->isRateUsFlowCompleted || progress < 1.0f || !_config ||
        !_config->isEnabled)
        return;
    // A set, so finishing the same episode again does not raise the count.
    _saveData->completedEpisodes.insert(episode->semanticId);
    if (static_cast<long long>(_saveData->completedEpisodes.size()) < _config->finishedEpisodesCount)
        return;
    const DateTime now = _d.timeManager.UtcNow();
    const auto delay = TimeSpan::FromTicks(
        static_cast<std::int64_t>(std::llround(static_cast<double>(_config->repeatDelayDays) * TimeSpan::TicksPerDay)));
    // The saved time starts at the minimum, so the first prompt does not wait. With a delay of 3
    // days, a finish after 2 days 23:59 stops here, while one after exactly 3 days passes.
    if (now < _saveData->lastRateUsShowTime + delay)
        return;
    // Stamped and saved before the popup opens, so a prompt dismissed without an answer still
    // starts the delay.
    _saveData->lastRateUsShowTime = now;
    _d.storage.Save();
    _d.analyticsController.SendEvent(Analytics::EventNames::RateGameConditionFulfilled);
    _d.screenManager.CreateScreen(RateUsPopupType);
}

} // namespace Orvane::Engagement
