/*
 * Turns a configured list of reminders into scheduled notifications each time the app loses focus.
 * Initialize loads the list before it subscribes to focus changes, and AddNotifications relies on
 * that list being there. For each entry it picks one text at random and fits the time to the gap
 * and the allowed hours. The time given to one entry feeds the next, so the order of the list
 * matters.
 */
#include "src/engagement/notifications/DaysSinceLaunchNotificationsManager.h"

#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/ITimeManager.h"
#include "src/engagement/notifications/IMobileNotificationsController.h"
#include "src/engagement/notifications/MobileNotification.h"
#include "src/engagement/notifications/NotificationIds.h"

#include <cmath>
#include <utility>

namespace Orvane::MobileNotifications {

namespace {

TimeSpan Hours(double hours)
{
    // Rounding to the nearest tick keeps a floating-point product that lands just below a whole
    // tick from losing that tick.
    return TimeSpan::FromTicks(static_cast<std::int64_t>(std::llround(hours * TimeSpan::TicksPerHour)));
}

} // namespace

DaysSinceLaunchNotificationsManager::DaysSinceLaunchNotificationsManager(Dependencies dependencies)
    : _d(std::move(dependencies))
{
}

void DaysSinceLaunchNotificationsManager::Initialize()
{
    _config = _d.gameBalanceController.GetConfig<NotificationsConfig>(
        FirebaseNames::MobileNotificationsDaysSinceLaunchNotificationsConfig);
    // With no config found, a default one stands in, so later reads of _config need no null check.
    if (!_config)
        _config = std::make_shared<NotificationsConfig>();
    _focus = _d.appFocusChanged.Subscribe([this](bool hasFocus) { OnAppFocusChanged(hasFocus); });
}

void DaysSinceLaunchNotificationsManager::Dispose()
{
    _focus.Reset();
}

void DaysSinceLaunchNotificationsManager::OnAppFocusChanged(bool hasFocus)
{
    if (!hasFocus)
        AddNotifications();
}

void DaysSinceLaunchNotificationsManager::AddNotifications()
{
    if (!_d.controller.IsPermissionGranted())
        return;
    std::optional<DateTime> previous;
    int id = NotificationIds::DaysSinceLaunchFirst;
    for (std::size_t index = 0; index < _config->notifications.size(); ++index, ++id) {
        const NotificationConfig& entry = _config->notifications[index];
        // Its id stays unused, so the later entries keep theirs.
        if (entry.localizationKeys.empty()) {
            Vessik::LogError("Unable to schedule the notification at position " + std::to_string(index) +
                                 ": it has no localization keys",
                             LogChannel);
            continue;
        }
        // Both bounds are inclusive, and size() - 1 would wrap to a huge number for an empty list,
        // so the check above must come first.
        std::uniform_int_distribution<std::size_t> pick(0, entry.localizationKeys.size() - 1);
        const NotificationLocalizationKeys& keys = entry.localizationKeys[pick(_random)];
        // The delay counts from this moment, so each new loss of focus pushes the reminders
        // further ahead.
        DateTime time = _d.timeManager.Now() + Hours(static_cast<double>(entry.delayDays) * 24.0);
        time = ToAllowedHours(time, previous);
        _d.controller.ScheduleNotification(
            MobileNotification(id, _d.localize(keys.nameKey), _d.localize(keys.descriptionKey)), time);
        // Keeps the adjusted time, not the raw one, so the next gap is measured from when this
        // entry will really fire.
        previous = time;
    }
}

DateTime DaysSinceLaunchNotificationsManager::ToAllowedHours(DateTime value, std::optional<DateTime> previous) const
{
    return ToAllowedHours(value, previous, *_config);
}

DateTime DaysSinceLaunchNotificationsManager::ToAllowedHours(DateTime value, std::optional<DateTime> previous,
                                                             const NotificationsConfig& config)
{
    const TimeSpan gap = Hours(config.minHoursBetweenNotifications);
    // The gap is applied before the window, because the window step only ever moves a time later
    // and so cannot shrink the gap again.
    if (previous && value - *previous < gap)
        value = *previous + gap;
    const float start = config.allowedHoursStart;
    const float end = config.allowedHoursEnd;
    // Equal bounds switch the window off, and only the gap applies.
    if (start == end)
        return value;
    const DateTime dayStart = value.Date();
    const DateTime windowStart = dayStart + Hours(start);
    const DateTime windowEnd = dayStart + Hours(end);
    if (start < end) {
        if (value >= windowStart && value <= windowEnd)
            return value;
        if (value < windowStart)
            return windowStart;
        // With a window of 10 to 22, 23:00 on the 5th becomes 10:00 on the 6th.
        return windowStart + TimeSpan::FromDays(1);
    }
    // Here the window spans midnight: with 20 to 8, both 23:00 and 03:00 stay, while 12:00 moves
    // to 20:00 the same day.
    if (value >= windowStart || value <= windowEnd)
        return value;
    return windowStart;
}

} // namespace Orvane::MobileNotifications
