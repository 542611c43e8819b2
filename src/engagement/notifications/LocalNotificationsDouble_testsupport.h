/*
 * Stands in for the device's notification service in tests. Each command appends one line of text
 * to a shared journal, so a test can compare both which calls arrived and in what order.
 * Scheduling also keeps the whole notification, since its journal line holds just the id.
 */
#pragma once

#include "platform/sdk/ILocalNotifications.h"

#include <string>
#include <vector>

namespace Orvane::MobileNotifications::Testing {

// Records every call; the permission answer is the test's, given when the test says.
class LocalNotificationsDouble final : public Platform::Sdk::ILocalNotifications {
public:
    void Initialize(const Platform::Sdk::NotificationChannel& defaultChannel) override
    {
        calls.push_back("initialize " + defaultChannel.id + "/" + defaultChannel.name + "/" +
                        defaultChannel.description);
    }
    void RegisterChannel(const Platform::Sdk::NotificationChannel& channel) override
    {
        calls.push_back("channel " + channel.id + " " + std::to_string(channel.importance));
    }
    void RequestPermission() override
    {
        calls.emplace_back("request permission");
        // Nothing in this class leaves InProgress again; the test assigns Granted or Denied to
        // status, and code that polls sees it on its next read.
        status = Platform::Sdk::NotificationPermissionStatus::InProgress;
    }
    // Reading the status adds no journal entry, so polling does not disturb an exact comparison of
    // calls.
    Platform::Sdk::NotificationPermissionStatus PermissionStatus() const override { return status; }
    void Schedule(const Platform::Sdk::ScheduledNotification& notification) override
    {
        calls.push_back("schedule " + std::to_string(notification.id));
        scheduled.push_back(notification);
    }
    // Cancelling is only journalled: scheduled keeps its entries, so it lists what was ever
    // scheduled, not what is still pending.
    void CancelAllScheduled() override { calls.emplace_back("cancel all scheduled"); }
    void CancelAllDelivered() override { calls.emplace_back("cancel all delivered"); }
    void CancelScheduled(int id) override { calls.push_back("cancel scheduled " + std::to_string(id)); }
    void CancelDelivered(int id) override { calls.push_back("cancel delivered " + std::to_string(id)); }
    void OpenSettings() override { calls.emplace_back("open settings"); }

    Platform::Sdk::NotificationPermissionStatus status = Platform::Sdk::NotificationPermissionStatus::NotRequested;
    std::vector<std::string> calls;
    std::vector<Platform::Sdk::ScheduledNotification> scheduled;
};

} // namespace Orvane::MobileNotifications::Testing
