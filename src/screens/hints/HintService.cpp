/*
 * Decides when a coach-mark hint is due, counts its views and reports its showing and hiding. The
 * limits come from the config fetched by Initialize, while the counts are read from preferences at
 * each question, so they outlive the service. A view has to be counted before the hidden event is
 * sent, because that event looks at the count again.
 */
#include "src/screens/hints/HintService.h"

#include "platform/di/Container.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/time/ITimeManager.h"
#include "src/engagement/IAnalyticsController.h"

#include <cstddef>

namespace Orvane {

HintService::HintService(Platform::Container& container)
    : HintService(container.Resolve<Config::GameBalanceController>(),
                  container.Resolve<Analytics::IAnalyticsController>(), container.Resolve<ITimeManager>(),
                  container.Resolve<StorageSystem::AppPreferences>())
{
}

HintService::HintService(Config::GameBalanceController& gameBalanceController,
                         Analytics::IAnalyticsController& analyticsController, ITimeManager& timeManager,
                         StorageSystem::AppPreferences& preferences)
    : _gameBalanceController(gameBalanceController), _analyticsController(analyticsController),
      _timeManager(timeManager), _preferences(preferences)
{
}

void HintService::Initialize()
{
    // Until this has run there is no config, so NeedToShowHint and IsShowLimitReached both answer
    // false.
    _hintsConfig = _gameBalanceController.GetConfig<HintsConfig>(FirebaseNames::HintsConfig);
}

std::string HintService::TypeName(HintType type)
{
    // The name doubles as preference key and analytics text, so renaming an enum entry would start
    // its count again from 0. A value beyond the table, or a negative one that the cast turns
    // huge, yields its number as text.
    const auto& names = Json::EnumNames<HintType>::Names;
    const auto value = static_cast<std::size_t>(type);
    return value < names.size() ? std::string(names[value]) : std::to_string(static_cast<int>(type));
}

const HintConfig* HintService::FindHint(HintType type) const
{
    return _hintsConfig ? _hintsConfig->TryFindHint(type) : nullptr;
}

bool HintService::NeedToShowHint(HintType type, int screenViewCount)
{
    const HintConfig* hint = FindHint(type);
    if (hint == nullptr)
        return false;
    // With showLimit 1 and requiredScreenViewCount 2, visit 1 gives false, visit 2 gives true, and
    // after one view 1 < 1 fails for good.
    return GetHintViewCount(type) < hint->showLimit && screenViewCount >= hint->requiredScreenViewCount;
}

bool HintService::IsShowLimitReached(HintType type)
{
    const HintConfig* hint = FindHint(type);
    // A hint without a config entry has no limit to reach, so this is not the opposite of
    // NeedToShowHint.
    return hint != nullptr && GetHintViewCount(type) >= hint->showLimit;
}

int HintService::GetHintViewCount(HintType type)
{
    return _preferences.GetInt(TypeName(type), 0);
}

void HintService::IncHintViewCount(HintType type)
{
    _preferences.SetInt(TypeName(type), GetHintViewCount(type) + 1);
}

void HintService::SendHintShowedEvent(HintType hintType, const std::string& screenId)
{
    const Analytics::EnumValue hint{static_cast<std::int64_t>(hintType), TypeName(hintType)};
    _analyticsController.SendEvent("hint_showed", "hint_id", hint, "screen_id", screenId);
}

void HintService::SendHintHiddenEvent(HintType hintType, const std::string& screenId)
{
    const Analytics::EnumValue hint{static_cast<std::int64_t>(hintType), TypeName(hintType)};
    // complete_date goes out only once the limit is reached, so it marks the closing view.
    if (IsShowLimitReached(hintType)) {
        _analyticsController.SendEvent("hint_hidden", "hint_id", hint, "screen_id", screenId, "complete_date",
                                       _timeManager.Now());
        return;
    }
    _analyticsController.SendEvent("hint_hidden", "hint_id", hint, "screen_id", screenId);
}

} // namespace Orvane
