/*
 * Writes the time left until a stored end time into a text field, and hides its node once that
 * time is reached. SetEndTime refreshes the text at once; afterwards Update does so through
 * SlowUpdate, at most once per clock second.
 */
#include "src/series/labels/TimeLeftLabel.h"

#include <string>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/TimeSpan.h"

namespace Orvane::Series {

void TimeLeftLabel::Inject(Platform::Container& container)
{
    _timeManager = container.TryResolve<ITimeManager>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    if (!_timeManager || !_localizationManager)
        Vessik::LogError("Unable to count down: the clock or the texts are missing", LogChannel);
}

void TimeLeftLabel::SetEndTime(DateTime endTime)
{
    // The end time is kept even when the clock or texts are missing and no text can be written.
    _endTime = endTime;
    UpdateTimeText();
}

void TimeLeftLabel::SlowUpdate()
{
    if (IsActiveAndEnabled())
        UpdateTimeText();
}

void TimeLeftLabel::Update()
{
    if (!_timeManager)
        return;
    // Whole seconds are compared, so frames within the same second cost no text work.
    const std::int64_t second = _timeManager->UtcNow().Ticks() / TimeSpan::TicksPerSecond;
    if (_lastSecond == second)
        return;
    _lastSecond = second;
    SlowUpdate();
}

void TimeLeftLabel::UpdateTimeText()
{
    if (!_timeManager || !_localizationManager)
        return;
    const TimeSpan left = _endTime - _timeManager->UtcNow();
    // Reaching the end exactly counts as over. Nothing in this class turns the node on again; a
    // strip does that when it shows the label anew.
    if (left <= TimeSpan::Zero()) {
        if (_textField)
            _textField->SetText("");
        GetNode().SetActive(false);
        return;
    }
    std::string text;
    // The largest whole unit wins: 51 hours gives days=2, and 59 minutes falls through to
    // minutes=59.
    if (left.Days() >= 1)
        text = _localizationManager->GetStringByKey(std::string(DaysKey), "days", std::to_string(left.Days()));
    else if (left.Hours() >= 1)
        text = _localizationManager->GetStringByKey(std::string(HoursKey), "hours", std::to_string(left.Hours()));
    else
        // There is no text for seconds: the last minute still reads as one minute.
        text = _localizationManager->GetStringByKey(std::string(MinutesKey), "minutes",
                                                    std::to_string(left.Minutes() >= 1 ? left.Minutes() : 1));
    if (_textField)
        _textField->SetText(std::move(text));
}

} // namespace Orvane::Series
