/*
 * Declares the controller that carries the app's notification calls to the device service, and the
 * state that gates them. Initialize must come first, then RequestPermissionAsync; scheduling and
 * cancelling take effect only after both have succeeded.
 */
#pragma once

#include "platform/runtime/Cancellation.h"
#include "src/engagement/notifications/IMobileNotificationsController.h"

#include <set>
#include <string>
#include <string_view>

namespace Platform::Sdk {
class ILocalNotifications;
} // namespace Platform::Sdk

namespace Orvane::MobileNotifications {

// The app's notifications over the device's local-notifications service.
class DeviceNotificationsController final : public IMobileNotificationsController {
public:
    static constexpr std::string_view LogChannel = "DeviceNotificationsController";
    // Used both when Initialize sets up the channel and when ScheduleNotification names it, so the
    // two cannot drift apart.
    static constexpr std::string_view AndroidChannelId = "default";
    static constexpr std::string_view AndroidChannelName = "Notifications";
    static constexpr std::string_view AndroidChannelDescription = "Main notifications";

    // Keeps a reference only, so the service must outlive the controller.
    explicit DeviceNotificationsController(Platform::Sdk::ILocalNotifications& notifications)
        : _notifications(notifications)
    {
    }

    bool IsInitialized() const override { return _isInitialized; }
    bool IsPermissionGranted() const override { return _isPermissionGranted; }
    // The cancel methods test this one flag pair, while the scheduling methods test each part
    // separately to log the exact reason.
    bool IsReady() const override { return _isInitialized && _isPermissionGranted; }
    void Initialize() override;
    Platform::Task<> RequestPermissionAsync() override;
    void OpenNotificationSettings() override;
    void ScheduleNotification(const MobileNotification& mobileNotification, DateTime time) override;
    void ScheduleAndroidNotificationWithAttachments(const MobileNotification& mobileNotification, DateTime time,
                                                    const std::string& channelId, const std::string& channelName,
                                                    int importancePriority, const std::string& channelDescription,
                                                    bool enableVibration, const std::string& smallIconId,
                                                    const std::string& largeIconId) override;
    void ScheduleIosNotificationWithAttachments(const MobileNotification& mobileNotification, DateTime time,
                                                const std::map<std::string, std::string>& attachmentsPaths,
                                                const std::string& soundName, bool repeats) override;
    void CancelAllScheduledNotifications() override;
    void CancelAllDeliveredNotifications() override;
    void CancelScheduledNotification(int notificationId) override;
    void CancelDeliveredNotification(int notificationId) override;

    // The device service's form of a local date and time ("2026-03-05T10:00:00").
    static std::string FormatLocalTime(DateTime time);

private:
    // A static coroutine, so the object is passed in openly: self must stay alive while the poll
    // runs. The token is taken by value and lives in the coroutine itself.
    static Platform::Task<> PollPermission(DeviceNotificationsController* self, Platform::CancellationToken token);

    Platform::Sdk::ILocalNotifications& _notifications;
    bool _isInitialized = false;
    // Written only at the end of a poll, so a permission changed later in the device settings is
    // not seen until the next request.
    bool _isPermissionGranted = false;
    // Ids registered through the attachments path during this object's life; nothing removes them.
    std::set<std::string> _registeredChannels;
    // Supplies the token given to each permission poll.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::MobileNotifications
