#pragma once

#include <string>

namespace Platform::Sdk {

enum class NotificationPermissionStatus { NotRequested, InProgress, Granted, Denied };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool enableVibration = true;
};

// One notification to fire once at a local date and time ("YYYY-MM-DDTHH:MM:SS").
struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string body;
    std::string fireTime;
    std::string channel;
};

// The phone's local notifications: scheduled on the device, nothing from a server.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;

    virtual void Initialize(const NotificationChannel& defaultChannel) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The answer comes later: poll PermissionStatus until it is no longer in progress.
    virtual void RequestPermission() = 0;
    virtual NotificationPermissionStatus PermissionStatus() const = 0;
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDelivered() = 0;
    virtual void CancelScheduled(int id) = 0;
    virtual void CancelDelivered(int id) = 0;
    virtual void OpenSettings() = 0;
};

} // namespace Platform::Sdk
