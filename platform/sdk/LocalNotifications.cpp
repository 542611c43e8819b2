/*
 * Keeps scheduled notifications in memory and in a JSON file, and shows them once their time has
 * come. The constructor loads what an earlier run left, and `Initialize` starts a timer that calls
 * `DeliverDue` and arms itself again. Due entries leave the schedule first and then go to the
 * desktop service, or to a log file when the service does not take them. Permission is a separate
 * path: `RequestPermission` ends in `Answer`, now, a frame later or from a dialog button, and
 * delivery does not consult it.
 */
#include "platform/sdk/LocalNotifications.h"

#include "platform/device/AtomicFile.h"
#include "platform/runtime/EngineLog.h"
#include "platform/sdk/INativeAlerts.h"

#include <libnotify/notify.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <utility>

namespace Platform::Sdk {

namespace {

// Time between two checks, so an entry may appear about a second after its fire time.
constexpr double PollMs = 1000.0;

bool HasSessionBus()
{
    // An unset and an empty variable both count as no bus.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address != nullptr && *address != '\0';
}

// The desktop's notification service; false when it did not take the notification.
bool ShowOnDesktop(const ScheduledNotification& notification)
{
    if (!HasSessionBus())
        return false;
    // The library is set up once per process, on the first notification, and later calls skip the
    // initialization.
    if (notify_is_initted() == 0 && notify_init("Quillora") == 0)
        return false;
    NotifyNotification* shown = notify_notification_new(notification.title.c_str(), notification.body.c_str(), nullptr);
    // Filled only on failure, and then owned by this function, which must free it. The
    // notification object is released on both outcomes.
    GError* error = nullptr;
    const bool ok = notify_notification_show(shown, &error) != 0;
    if (error != nullptr) {
        EngineLog::LogError(std::string("LocalNotifications: unable to show a notification: ") + error->message);
        g_error_free(error);
    }
    g_object_unref(G_OBJECT(shown));
    return ok;
}

} // namespace

LocalNotifications::LocalNotifications(std::filesystem::path folder, INativeAlerts* alerts,
                                       LocalNotificationsOptions options, std::function<std::string()> localNow,
                                       std::function<bool()> isFocused)
    : _schedulePath(folder / "notifications.json"), _shownPath(folder / "notifications-shown.jsonl"),
      _permissionPath(folder / "notifications-permission.json"), _alerts(alerts), _options(options),
      _localNow(std::move(localNow)), _isFocused(std::move(isFocused))
{
    // Read before anything can be scheduled, since the next `Write` replaces the whole file.
    Load();
    // Headless, the configured answer always applies.
    if (_options.askInDialog)
        LoadPermission();
}

void LocalNotifications::LoadPermission()
{
    const std::optional<std::string> text = ReadWholeFile(_permissionPath);
    if (!text)
        return;
    // With exceptions turned off, bad text gives a discarded value that is not an object, so the
    // check below covers broken JSON too. The key is tested before it is read because a const
    // lookup of a missing key is undefined.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object() || !document.contains("granted") || !document["granted"].is_boolean()) {
        EngineLog::LogError("LocalNotifications: ignoring the unreadable " + _permissionPath.string() +
                            "; the permission will be asked again");
        return;
    }
    // Only the answer is restored. The status stays `NotRequested` until `RequestPermission`
    // replays it.
    _answered = true;
    _granted = document["granted"].get<bool>();
}

LocalNotifications::~LocalNotifications()
{
    // The timer's callback holds `this`, so a pending one must not outlive the object.
    if (_pollTimer != Loop::CallbackId{} && Loop::Current() != nullptr)
        Loop::Current()->Cancel(_pollTimer);
}

void LocalNotifications::Load()
{
    const std::optional<std::string> text = ReadWholeFile(_schedulePath);
    if (!text)
        return;
    try {
        const nlohmann::json entries = nlohmann::json::parse(*text);
        // Collected apart and moved over only when every entry has been read. One entry without,
        // say, "channel" throws, and the whole file is treated as damaged.
        std::vector<ScheduledNotification> scheduled;
        for (const nlohmann::json& entry : entries.at("notifications"))
            scheduled.push_back({entry.at("id").get<int>(), entry.at("title").get<std::string>(),
                                 entry.at("body").get<std::string>(), entry.at("fire_time").get<std::string>(),
                                 entry.at("channel").get<std::string>()});
        _scheduled = std::move(scheduled);
    } catch (const std::exception& exception) {
        // Kept for a look, out of the way of the next write.
        std::filesystem::path aside = _schedulePath;
        aside += ".damaged";
        // The error code overload keeps a failed rename from throwing out of the constructor.
        std::error_code error;
        std::filesystem::rename(_schedulePath, aside, error);
        EngineLog::LogError("LocalNotifications: the damaged schedule " + _schedulePath.string() +
                            " was set aside as " + aside.filename().string() + ": " + exception.what());
        _scheduled.clear();
    }
}

void LocalNotifications::Write()
{
    nlohmann::json entries = nlohmann::json::array();
    for (const ScheduledNotification& notification : _scheduled)
        entries.push_back({{"id", notification.id},
                           {"title", notification.title},
                           {"body", notification.body},
                           {"fire_time", notification.fireTime},
                           {"channel", notification.channel}});
    const nlohmann::json document = {{"notifications", std::move(entries)}};
    std::string error;
    // A failed write is only logged; the schedule in memory stays in force and the next change
    // tries again with the full list.
    if (!WriteFileAtomically(_schedulePath, document.dump(2) + "\n", 0644, &error))
        EngineLog::LogError("LocalNotifications: unable to write " + _schedulePath.string() + ": " + error);
}

void LocalNotifications::Initialize(const NotificationChannel& defaultChannel)
{
    _initialized = true;
    RegisterChannel(defaultChannel);
    // A repeated call registers its channel but starts no second timer. If there was no loop the
    // first time, the id is still empty and this call can start the polling.
    if (_pollTimer == Loop::CallbackId{})
        ArmPoll();
}

void LocalNotifications::ArmPoll()
{
    Loop* loop = Loop::Current();
    if (loop == nullptr)
        return;
    _pollTimer = loop->AddTimer(PollMs, DelayType::Realtime, [this] {
        // This timer has fired, so its id is dropped before delivery; the destructor then cancels
        // only a timer that is still pending.
        _pollTimer = Loop::CallbackId{};
        DeliverDue();
        ArmPoll();
    });
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel)
{
    // Just the id is kept; an empty one is ignored and a repeated one changes nothing.
    if (!channel.id.empty())
        _channels.insert(channel.id);
}

void LocalNotifications::RequestPermission()
{
    _status = NotificationPermissionStatus::InProgress;
    // An answer already known wins over the configured one, and the dialog is shown only if
    // neither applies. With a loop the answer waits for a frame callback, so callers first see
    // `InProgress`; without one it is given inside the call.
    if (_answered || !_options.askInDialog || _alerts == nullptr) {
        const bool granted = _answered ? _granted : _options.permissionAnswer;
        Loop* loop = Loop::Current();
        if (loop == nullptr)
            Answer(granted);
        else
            loop->AddFrameCallback(1, [this, granted] { Answer(granted); });
        return;
    }
    std::vector<INativeAlerts::Button> buttons;
    // Neither button is marked as cancel, and the status stays `InProgress` until one of them is
    // pressed.
    buttons.push_back({DenyLabel, false, [this] { Answer(false); }});
    buttons.push_back({AllowLabel, false, [this] { Answer(true); }});
    _alerts->ShowAlert("Allow Quillora to send you notifications?",
                       "Reminders of new episodes arrive while you are away.", std::move(buttons));
}

void LocalNotifications::Answer(bool granted)
{
    _answered = true;
    _granted = granted;
    _status = granted ? NotificationPermissionStatus::Granted : NotificationPermissionStatus::Denied;
    // Without the dialog nothing is stored, matching the constructor, which then does not read the
    // file either.
    if (!_options.askInDialog)
        return;
    std::string error;
    if (!WriteFileAtomically(_permissionPath, nlohmann::json{{"granted", granted}}.dump() + "\n", 0644, &error))
        EngineLog::LogError("LocalNotifications: unable to write " + _permissionPath.string() + ": " + error);
}

void LocalNotifications::Schedule(const ScheduledNotification& notification)
{
    ScheduledNotification entry = notification;
    // A missing or unknown channel falls back to the first id in sorted order, not the first
    // registered. With "news" and then "daily" registered, an entry for "promo" goes to "daily".
    // Channels must therefore be registered before entries that name them.
    if (entry.channel.empty() || _channels.count(entry.channel) == 0)
        entry.channel = _channels.empty() ? std::string() : *_channels.begin();
    // A new one under a used id replaces the old; id 0 is no id.
    const auto same = [&](const ScheduledNotification& other) { return entry.id != 0 && other.id == entry.id; };
    // Scheduling id 5 twice leaves one entry, at the end of the list; two entries with id 0 both
    // stay.
    _scheduled.erase(std::remove_if(_scheduled.begin(), _scheduled.end(), same), _scheduled.end());
    _scheduled.push_back(std::move(entry));
    Write();
}

void LocalNotifications::CancelAllScheduled()
{
    _scheduled.clear();
    Write();
}

void LocalNotifications::CancelAllDelivered()
{
    // Delivered ids live in memory only, so no file is written here.
    _delivered.clear();
}

void LocalNotifications::CancelScheduled(int id)
{
    // Id 0 has no special meaning here: it removes every entry that carries it.
    const auto same = [id](const ScheduledNotification& other) { return other.id == id; };
    _scheduled.erase(std::remove_if(_scheduled.begin(), _scheduled.end(), same), _scheduled.end());
    Write();
}

void LocalNotifications::CancelDelivered(int id)
{
    _delivered.erase(id);
}

void LocalNotifications::OpenSettings()
{
    ++_settingsOpened;
    EngineLog::Log("LocalNotifications: the notification settings have no page on this desktop");
}

void LocalNotifications::DeliverDue()
{
    // While the app has the focus, due entries stay scheduled and are shown by the first check
    // after it is lost. Without a clock nothing falls due; without a focus function the app counts
    // as unfocused.
    if (_scheduled.empty() || !_localNow || (_isFocused && _isFocused()))
        return;
    // Taken once, so the copy and the removal below pick exactly the same entries even if the time
    // moves on between them.
    const std::string now = _localNow();
    std::vector<ScheduledNotification> due;
    // The fire-time form sorts as text in time order.
    const auto isDue = [&](const ScheduledNotification& entry) { return entry.fireTime <= now; };
    std::copy_if(_scheduled.begin(), _scheduled.end(), std::back_inserter(due), isDue);
    if (due.empty())
        return;
    // Removed and saved before anything is shown: if the process ends halfway, the next run does
    // not show these entries again.
    _scheduled.erase(std::remove_if(_scheduled.begin(), _scheduled.end(), isDue), _scheduled.end());
    Write();
    for (const ScheduledNotification& entry : due)
        Show(entry);
}

void LocalNotifications::Show(const ScheduledNotification& notification)
{
    // Recorded whichever way the notification is then shown.
    _delivered.insert(notification.id);
    if (ShowOnDesktop(notification))
        return;
    // Created on the first notification the desktop does not take, then kept for later ones.
    if (!_shownLog)
        _shownLog = std::make_unique<JsonLinesFile>(_shownPath);
    _shownLog->Append({{"id", notification.id},
                       {"title", notification.title},
                       {"body", notification.body},
                       {"fire_time", notification.fireTime},
                       {"channel", notification.channel}});
}

} // namespace Platform::Sdk
