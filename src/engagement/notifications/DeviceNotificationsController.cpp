/*
 * Guards the device's notification service behind two conditions: the controller must be
 * initialized and the user's permission granted. Initialize sets the first, and
 * RequestPermissionAsync starts a poll that sets the second once the device has an answer.
 * Scheduling checks both and logs which one failed, while the cancel methods quietly do nothing
 * until both hold. Times reach the device as text built by FormatLocalTime.
 */
#include "src/engagement/notifications/DeviceNotificationsController.h"

#include "platform/runtime/Awaiters.h"
#include "platform/sdk/ILocalNotifications.h"
#include "src/core/logging/Vessik.h"

#include <cctype>
#include <cstdio>

namespace Orvane::MobileNotifications {

using Platform::Sdk::NotificationPermissionStatus;

namespace {

bool IsBlank(const std::string& text)
{
    // An empty string has nothing to disprove it and counts as blank. The cast matters because
    // isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (const char c : text)
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
            return false;
    return true;
}

} // namespace

std::string DeviceNotificationsController::FormatLocalTime(DateTime time)
{
    char text[32];
    // A four-digit year gives 19 characters plus the terminator, well inside the buffer. Fractions
    // of a second are dropped, and no time zone is written.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", time.Year(), time.Month(), time.Day(),
                  time.Hour(), time.Minute(), time.Second());
    return text;
}

void DeviceNotificationsController::Initialize()
{
    // A second call leaves the device alone, so its setup runs once per controller.
    if (_isInitialized) {
        Vessik::LogError("Mobile notifications controller is already initialized!", LogChannel);
        return;
    }
    _isInitialized = true;
    _notifications.Initialize({std::string(AndroidChannelId), std::string(AndroidChannelName),
                               std::string(AndroidChannelDescription), 3, true});
}

Platform::Task<> DeviceNotificationsController::RequestPermissionAsync()
{
    if (!_isInitialized) {
        Vessik::LogError("Unable to request permissions until manager is initialized!", LogChannel);
        return Platform::Task<>::CompletedTask();
    }
    // The request goes out before the poll starts, since the poll only reads the status and never
    // asks by itself.
    _notifications.RequestPermission();
    return PollPermission(this, _lifetime.Token());
}

Platform::Task<> DeviceNotificationsController::PollPermission(DeviceNotificationsController* self,
                                                               Platform::CancellationToken token)
{
    // Looks at the status once per frame. If it is already settled, the loop is skipped and the
    // result is stored without waiting for a frame.
    while (self->_notifications.PermissionStatus() == NotificationPermissionStatus::InProgress) {
        Platform::Task<> frame = Platform::NextFrame(token);
        co_await frame;
        // Checked before self is read again, so a cancelled poll ends with the stored permission
        // unchanged.
        if (token.IsCancellationRequested())
            co_return;
    }
    // Any settled status other than Granted counts as a refusal, and a later request can overwrite
    // the result.
    self->_isPermissionGranted = self->_notifications.PermissionStatus() == NotificationPermissionStatus::Granted;
}

void DeviceNotificationsController::OpenNotificationSettings()
{
    if (!_isInitialized) {
        Vessik::LogError("Unable to open mobile notification settings until manager is initialized!", LogChannel);
        return;
    }
    _notifications.OpenSettings();
}

void DeviceNotificationsController::ScheduleNotification(const MobileNotification& mobileNotification, DateTime time)
{
    if (!_isInitialized) {
        Vessik::LogError("Unable to schedule notification until manager is initialized!", LogChannel);
        return;
    }
    if (!_isPermissionGranted) {
        Vessik::LogError("Trying to schedule mobile notification " + mobileNotification.ToString() + " by time " +
                             FormatLocalTime(time) + " but permission is not granted.",
                         LogChannel);
        return;
    }
    // A notification without an id is sent as 0. The channel is the one named in Initialize.
    _notifications.Schedule({mobileNotification.id.value_or(0), mobileNotification.title, mobileNotification.body,
                             FormatLocalTime(time), std::string(AndroidChannelId)});
}

void DeviceNotificationsController::ScheduleAndroidNotificationWithAttachments(
    const MobileNotification& mobileNotification, DateTime time, const std::string& channelId,
    const std::string& channelName, int importancePriority, const std::string& channelDescription, bool enableVibration,
    const std::string& smallIconId, const std::string& largeIconId)
{
    // Built ahead of the checks because three of the messages below share it.
    const std::string what = "Android mobile notification " + mobileNotification.ToString() +
                             " with attachments by time " + FormatLocalTime(time);
    if (!_isInitialized) {
        Vessik::LogError(
            "Unable to schedule Android mobile notification with attachments until manager is initialized!",
            LogChannel);
        return;
    }
    if (!_isPermissionGranted) {
        Vessik::LogError("Trying to schedule " + what + " but permission is not granted.", LogChannel);
        return;
    }
    if (IsBlank(channelId)) {
        Vessik::LogError("Trying to schedule " + what + " but channelId is null or empty or white space.", LogChannel);
        return;
    }
    // One icon id is enough; the call is refused only when both are blank.
    if (IsBlank(smallIconId) && IsBlank(largeIconId)) {
        Vessik::LogError("Trying to schedule " + what +
                             " but smallIconId & largeIconId is null or empty or white space.",
                         LogChannel);
        return;
    }
    // Importance 0, 2, 3 and 4 pass through, and any other number falls back to 3, so 1 and 9 both
    // register as 3.
    const bool knownImportance =
        importancePriority == 0 || importancePriority == 2 || importancePriority == 3 || importancePriority == 4;
    // insert reports true only for an id not seen before, so the first call fixes a channel's
    // name, importance, description and vibration. Later calls with the same id schedule on it,
    // and their channel settings are ignored.
    if (_registeredChannels.insert(channelId).second)
        _notifications.RegisterChannel(
            {channelId, channelName, channelDescription, knownImportance ? importancePriority : 3, enableVibration});
    // The id is not the device's business on this path.
    _notifications.Schedule({0, mobileNotification.title, mobileNotification.body, FormatLocalTime(time), channelId});
}

void DeviceNotificationsController::ScheduleIosNotificationWithAttachments(const MobileNotification&, DateTime,
                                                                           const std::map<std::string, std::string>&,
                                                                           const std::string&, bool)
{
}

void DeviceNotificationsController::CancelAllScheduledNotifications()
{
    // Unlike scheduling, a cancel that comes too early is not logged.
    if (IsReady())
        _notifications.CancelAllScheduled();
}

void DeviceNotificationsController::CancelAllDeliveredNotifications()
{
    if (IsReady())
        _notifications.CancelAllDelivered();
}

void DeviceNotificationsController::CancelScheduledNotification(int notificationId)
{
    if (IsReady())
        _notifications.CancelScheduled(notificationId);
}

void DeviceNotificationsController::CancelDeliveredNotification(int notificationId)
{
    if (IsReady())
        _notifications.CancelDelivered(notificationId);
}

} // namespace Orvane::MobileNotifications
