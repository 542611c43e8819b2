/*
 * Shows the time manager's clocks and debug offsets as text and lets callers shift or clear those
 * offsets. There are two independent offsets, one for the current time and one for the next
 * session, each with its own add, reset and refresh path. Amounts arrive in seconds or hours and
 * become ticks before they are added. Without a time manager the changes do nothing and the texts
 * are empty.
 */
#include "src/core/devmenu/TimeCheatMenu.h"

#include "platform/di/Container.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/core/time/TimeManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Orvane::Cheats {

namespace {

// "yyyy.MM.dd HH:mm:ss"
std::string FormatDateTime(const DateTime& value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d %02d:%02d:%02d", value.Year(), value.Month(), value.Day(),
                  value.Hour(), value.Minute(), value.Second());
    return buffer;
}

// "[-][d.]hh:mm:ss[.fffffff]", a time span's usual text.
std::string FormatTimeSpan(const TimeSpan& value)
{
    const std::int64_t ticks = value.Ticks();
    // The parts are read from the absolute value so that the sign appears once: minus 90 minutes
    // gives "-01:30:00".
    const TimeSpan magnitude(ticks < 0 ? -ticks : ticks);
    std::string text = ticks < 0 ? "-" : "";
    // Days appear only when there are some: 90000 s is one day and one hour, "1.01:00:00".
    if (magnitude.Days() != 0)
        text += std::to_string(magnitude.Days()) + ".";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", magnitude.Hours(), magnitude.Minutes(), magnitude.Seconds());
    text += buffer;
    // A tick is 100 ns, so the rest below a second fills seven digits: half a second is 5,000,000
    // ticks, ".5000000".
    if (const std::int64_t fraction = magnitude.Ticks() % TimeSpan::TicksPerSecond; fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
        text += buffer;
    }
    return text;
}

TimeSpan Seconds(double seconds)
{
    // Rounds to the nearest tick, so a product just below a whole number does not lose one.
    return TimeSpan(static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(TimeSpan::TicksPerSecond))));
}

} // namespace

void TimeCheatMenu::Inject(Platform::Container& container)
{
    _timeManager = container.TryResolve<TimeManager>();
}

void TimeCheatMenu::OnEnable()
{
    RefreshNextSession();
}

void TimeCheatMenu::Start()
{
    if (_keepBetweenLaunchesToggle == nullptr || _timeManager == nullptr)
        return;
    // Shows the stored setting without raising the change event, so loading it is not taken for a
    // user's choice.
    _keepBetweenLaunchesToggle->SetIsOnWithoutNotify(_timeManager->KeepBetweenLaunches());
    _toggleChanged = _keepBetweenLaunchesToggle->onValueChanged.Subscribe([this](bool value) {
        if (_timeManager != nullptr)
            _timeManager->SetKeepBetweenLaunches(value);
    });
}

void TimeCheatMenu::Update()
{
    // Only the clock text needs a refresh every frame; the next-session text is rewritten on
    // enable and after its own changes.
    Refresh();
}

std::string TimeCheatMenu::TimeText() const
{
    if (_timeManager == nullptr)
        return {};
    return "UTC: " + FormatDateTime(_timeManager->UtcNow()) + "\nLocal:" + FormatDateTime(_timeManager->Now()) +
           "\nOffset: " + FormatTimeSpan(_timeManager->DebugOffset());
}

std::string TimeCheatMenu::NextSessionText() const
{
    if (_timeManager == nullptr)
        return {};
    return "Next session offset:\n" + FormatTimeSpan(_timeManager->NextSessionDebugOffset());
}

void TimeCheatMenu::AddSeconds(double seconds)
{
    AddToOffset(seconds);
}

void TimeCheatMenu::AddHours(double hours)
{
    // Negative amounts move the offset back: -2 hours becomes -7200 seconds.
    AddToOffset(hours * 3600);
}

void TimeCheatMenu::ResetOffset()
{
    if (_timeManager != nullptr)
        _timeManager->SetDebugOffset(TimeSpan::Zero());
    Refresh();
}

void TimeCheatMenu::AddNextSessionSeconds(double seconds)
{
    AddToNextSessionOffset(seconds);
}

void TimeCheatMenu::AddNextSessionHours(double hours)
{
    AddToNextSessionOffset(hours * 3600);
}

void TimeCheatMenu::ResetNextSessionOffset()
{
    if (_timeManager != nullptr)
        _timeManager->SetNextSessionDebugOffset(TimeSpan::Zero());
    RefreshNextSession();
}

// Repeated calls add up: one hour and then 30 seconds gives 01:00:30.
void TimeCheatMenu::AddToOffset(double seconds)
{
    // The applied offset reads as zero, so the stored offset is always the amount alone.
    if (_timeManager != nullptr)
        _timeManager->SetDebugOffset(_timeManager->DebugOffset() + Seconds(seconds));
    Refresh();
}

void TimeCheatMenu::AddToNextSessionOffset(double seconds)
{
    if (_timeManager != nullptr)
        _timeManager->SetNextSessionDebugOffset(_timeManager->NextSessionDebugOffset() + Seconds(seconds));
    // Needed here because Update does not touch this text.
    RefreshNextSession();
}

void TimeCheatMenu::Refresh()
{
    if (_timeText != nullptr)
        _timeText->SetText(TimeText());
}

void TimeCheatMenu::RefreshNextSession()
{
    if (_nextSessionText != nullptr)
        _nextSessionText->SetText(NextSessionText());
}

} // namespace Orvane::Cheats
