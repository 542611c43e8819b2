#pragma once

#include "platform/runtime/Loop.h"
#include "platform/sdk/ILocalNotifications.h"
#include "platform/sdk/JsonLinesFile.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform {
class INativeAlerts;
} // namespace Platform

namespace Platform::Sdk {

struct LocalNotificationsOptions {
    // Asks in a dialog of the app's window; otherwise answers `permissionAnswer` at once.
    bool askInDialog = false;
    bool permissionAnswer = true;
};

// Local notifications on the desktop. The schedule is the folder's notifications.json, written
// whole on every change; the answer given in the dialog is kept in notifications-permission.json,
// as a phone remembers it; an entry falls due only while this process runs and is shown through
// the desktop's notification service when a session bus is there, else recorded in
// notifications-shown.jsonl. Nothing fires once the app has quit: the desktop has no scheduler
// that would wake it.
class LocalNotifications final : public ILocalNotifications {
public:
    static constexpr const char* AllowLabel = "Allow";
    static constexpr const char* DenyLabel = "Don't allow";

    // `localNow`: the device's local time in the fire-time form; `isFocused`: whether the app
    // has the focus, as a due entry waits while it has.
    LocalNotifications(std::filesystem::path folder, INativeAlerts* alerts, LocalNotificationsOptions options,
                       std::function<std::string()> localNow, std::function<bool()> isFocused);
    ~LocalNotifications() override;
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    void Initialize(const NotificationChannel& defaultChannel) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void RequestPermission() override;
    NotificationPermissionStatus PermissionStatus() const override { return _status; }
    void Schedule(const ScheduledNotification& notification) override;
    void CancelAllScheduled() override;
    void CancelAllDelivered() override;
    void CancelScheduled(int id) override;
    void CancelDelivered(int id) override;
    void OpenSettings() override;

    const std::vector<ScheduledNotification>& Scheduled() const { return _scheduled; }
    const std::filesystem::path& SchedulePath() const { return _schedulePath; }
    const std::filesystem::path& ShownPath() const { return _shownPath; }
    LocalNotificationsOptions& Options() { return _options; }
    int SettingsOpened() const { return _settingsOpened; }
    // Shows every entry due at `localNow` unless the app has the focus.
    void DeliverDue();

private:
    void Load();
    void LoadPermission();
    void ArmPoll();
    void Write();
    void Answer(bool granted);
    void Show(const ScheduledNotification& notification);

    std::filesystem::path _schedulePath;
    std::filesystem::path _shownPath;
    std::filesystem::path _permissionPath;
    INativeAlerts* _alerts;
    LocalNotificationsOptions _options;
    std::function<std::string()> _localNow;
    std::function<bool()> _isFocused;
    std::vector<ScheduledNotification> _scheduled;
    std::set<std::string> _channels;
    std::set<int> _delivered;
    NotificationPermissionStatus _status = NotificationPermissionStatus::NotRequested;
    bool _answered = false;
    bool _granted = false;
    bool _initialized = false;
    int _settingsOpened = 0;
    std::unique_ptr<JsonLinesFile> _shownLog;
    Loop::CallbackId _pollTimer{};
};

} // namespace Platform::Sdk
