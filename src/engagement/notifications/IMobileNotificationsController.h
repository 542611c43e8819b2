/*
 * Lets the rest of the app schedule and cancel device notifications without knowing the service
 * behind them. Callers initialize first, then ask for permission, and can test IsReady before
 * relying on either.
 */
#pragma once

#include "platform/runtime/Task.h"
#include "src/core/util/DateTime.h"
#include "src/engagement/notifications/MobileNotification.h"

#include <map>
#include <string>

namespace Orvane::MobileNotifications {

// The device's local notifications as the app uses them; every failure is logged, none thrown.
class IMobileNotificationsController {
public:
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~IMobileNotificationsController() = default;

    virtual bool IsInitialized() const = 0;
    virtual bool IsPermissionGranted() const = 0;
    virtual bool IsReady() const = 0;
    virtual void Initialize() = 0;
    // The result is not in the task itself: once it has completed, read IsPermissionGranted.
    virtual Platform::Task<> RequestPermissionAsync() = 0;
    virtual void OpenNotificationSettings() = 0;
    // `time`: local date and time.
    virtual void ScheduleNotification(const MobileNotification& mobileNotification, DateTime time) = 0;
    // The default values apply only to calls made through this interface, as
    // DeviceNotificationsController declares none in its override. It also refuses a call with
    // both icon ids blank, so pass at least one of them.
    virtual void ScheduleAndroidNotificationWithAttachments(
        const MobileNotification& mobileNotification, DateTime time, const std::string& channelId = "default_channel",
        const std::string& channelName = "Default Channel", int importancePriority = 3,
        const std::string& channelDescription = "Generic notifications", bool enableVibration = true,
        const std::string& smallIconId = {}, const std::string& largeIconId = {}) = 0;
    virtual void ScheduleIosNotificationWithAttachments(const MobileNotification& mobileNotification, DateTime time,
                                                        const std::map<std::string, std::string>& attachmentsPaths,
                                                        const std::string& soundName = {}, bool repeats = false) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void CancelAllDeliveredNotifications() = 0;
    virtual void CancelScheduledNotification(int notificationId) = 0;
    virtual void CancelDeliveredNotification(int notificationId) = 0;
};

} // namespace Orvane::MobileNotifications
