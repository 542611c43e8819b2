/*
 * Drives LocalNotifications in a temporary folder and judges it by the files it leaves there as
 * well as by its getters. The loop runs on a manual clock, so due checks and permission answers
 * move on when a test advances the loop or runs frames, not with real time. Building a further
 * instance on the same folder plays the next start of the app. Alerts, clock and focus check are
 * null where a test does not need them.
 */
#include "platform/sdk/LocalNotifications.h"

#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalNativeAlerts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Sdk {
namespace {

using nlohmann::json;
using Platform::Testing::TempFolder;

// Reads the file afresh on each call, so a test sees what has reached the disk and not the
// object's memory. A missing or cut-off file makes the parse throw, which fails the test.
json ScheduleIn(const std::filesystem::path& folder)
{
    std::ifstream in(folder / "notifications.json");
    return json::parse(in).at("notifications");
}

TEST(LocalNotifications, TheScheduleIsKeptOnDiskAcrossRunsAndCancelAllEmptiesIt)
{
    TempFolder folder;
    Loop loop(ClockMode::Manual);
    {
        // The inner scope ends this instance before the next one is built, so what the second
        // knows can only have come from the folder.
        LocalNotifications device(folder.Path(), nullptr, {}, nullptr, nullptr);
        device.Initialize({"default", "Notifications", "Main notifications", 3, true});
        device.Schedule({1000, "Come back", "New episodes", "2026-03-06T10:00:00", "default"});
        // The empty channel is expected on disk as "default", the channel initialized above.
        device.Schedule({1001, "Still here", "More", "2026-03-08T10:00:00", ""});
        // Scheduling id 1000 again replaces its entry and puts it last, so the order becomes 1001,
        // 1000 and the size stays at two.
        device.Schedule({1000, "Come back!", "New episodes", "2026-03-06T11:00:00", "default"});
        const json schedule = ScheduleIn(folder.Path());
        ASSERT_EQ(schedule.size(), 2u);
        EXPECT_EQ(schedule[0], json::parse(R"({"id": 1001, "title": "Still here", "body": "More",
                                                "fire_time": "2026-03-08T10:00:00", "channel": "default"})"));
        EXPECT_EQ(schedule[1]["title"], "Come back!");
    }
    LocalNotifications again(folder.Path(), nullptr, {}, nullptr, nullptr);
    ASSERT_EQ(again.Scheduled().size(), 2u);
    EXPECT_EQ(again.Scheduled()[1].fireTime, "2026-03-06T11:00:00");
    again.CancelAllScheduled();
    EXPECT_TRUE(ScheduleIn(folder.Path()).empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "notifications.json.tmp"));
}

TEST(LocalNotifications, ADamagedScheduleIsSetAsideAndSchedulingGoesOn)
{
    TempFolder folder;
    Loop loop(ClockMode::Manual);
    // The text breaks off inside a key. The temporary stream closes at the end of the statement,
    // so the text is on disk before the device is built.
    std::ofstream(folder.Path() / "notifications.json") << R"({"notifications": [{"id": 1000, "tit)";
    LocalNotifications device(folder.Path(), nullptr, {}, nullptr, nullptr);
    EXPECT_TRUE(device.Scheduled().empty());
    std::ifstream aside(folder.Path() / "notifications.json.damaged");
    // The damaged text has to survive byte for byte under the new name.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), R"({"notifications": [{"id": 1000, "tit)");
    device.Schedule({1000, "Come back", "New episodes", "2026-03-06T10:00:00", "default"});
    EXPECT_EQ(ScheduleIn(folder.Path()).size(), 1u);
}

TEST(LocalNotifications, ThePermissionStaysInProgressForAFrameOrUntilTheDialogIsAnswered)
{
    TempFolder folder;
    Loop loop(ClockMode::Manual);
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        // Without a dialog the second option is the answer. Both rounds share the folder, yet the
        // second gets its own answer and the dialog below still opens, so an answer given this way
        // does not carry over to a later instance.
        LocalNotifications headless(folder.Path(), nullptr, {false, answer}, nullptr, nullptr);
        headless.RequestPermission();
        EXPECT_EQ(headless.PermissionStatus(), NotificationPermissionStatus::InProgress);
        loop.RunFrames(2);
        EXPECT_EQ(headless.PermissionStatus(),
                  answer ? NotificationPermissionStatus::Granted : NotificationPermissionStatus::Denied);
    }
    Scene scene(loop);
    LocalNativeAlerts alerts(scene);
    LocalNotifications asking(folder.Path(), &alerts, {true, true}, nullptr, nullptr);
    asking.RequestPermission();
    loop.RunFrames(2);
    ASSERT_NE(alerts.OpenDialog(), nullptr);
    EXPECT_EQ(asking.PermissionStatus(), NotificationPermissionStatus::InProgress);
    // The status is read with no frame run in between, so the press itself has to settle the
    // permission.
    ASSERT_TRUE(alerts.Press(LocalNotifications::DenyLabel));
    EXPECT_EQ(asking.PermissionStatus(), NotificationPermissionStatus::Denied);
    // Asked again, the answer given stands without a second dialog.
    asking.RequestPermission();
    loop.RunFrames(2);
    // The log counts the dialogs shown, so a size still at one proves that no second dialog was
    // opened.
    EXPECT_EQ(alerts.Log().size(), 1u);
    EXPECT_EQ(asking.PermissionStatus(), NotificationPermissionStatus::Denied);
    // So does the next start, as a phone keeps the answer.
    LocalNotifications nextStart(folder.Path(), &alerts, {true, true}, nullptr, nullptr);
    nextStart.RequestPermission();
    loop.RunFrames(2);
    EXPECT_EQ(alerts.Log().size(), 1u);
    EXPECT_EQ(nextStart.PermissionStatus(), NotificationPermissionStatus::Denied);
    // An unreadable answer is asked for again.
    std::ofstream(folder.Path() / "notifications-permission.json") << "{\"granted\": ";
    LocalNotifications damaged(folder.Path(), &alerts, {true, true}, nullptr, nullptr);
    damaged.RequestPermission();
    loop.RunFrames(2);
    // One dialog from the first request and one more because the stored answer could not be
    // parsed.
    EXPECT_EQ(alerts.Log().size(), 2u);
}

TEST(LocalNotifications, ADueEntryIsShownOnlyWhileTheAppIsAwayAndWithoutADesktopIsRecorded)
{
    TempFolder folder;
    Loop loop(ClockMode::Manual);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before unsetenv, because the pointer from getenv need not stay valid once the
    // environment changes.
    const std::optional<std::string> savedBus = bus ? std::optional<std::string>(bus) : std::nullopt;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The device captures both variables by reference, so assigning to them below changes what its
    // next check sees.
    std::string now = "2026-03-06T09:59:59";
    bool focused = true;
    LocalNotifications device(
        folder.Path(), nullptr, {}, [&] { return now; }, [&] { return focused; });
    device.Initialize({"default", "Notifications", "Main notifications", 3, true});
    device.Schedule({1000, "Come back", "New episodes", "2026-03-06T10:00:00", "default"});
    device.Schedule({1001, "Later", "More", "2026-03-08T10:00:00", "default"});
    // The clock is one second short of the first entry's time, so nothing is due yet.
    loop.Advance(1000);
    loop.RunFrames(1);
    EXPECT_FALSE(std::filesystem::exists(device.ShownPath()));
    now = "2026-03-06T10:00:00";
    loop.Advance(1000);
    loop.RunFrames(1);
    EXPECT_FALSE(std::filesystem::exists(device.ShownPath())) << "the app has the focus";
    // The clock text stays at 10:00:00, so the lost focus alone lets the entry out. That shows it
    // was held back before and not dropped.
    focused = false;
    loop.Advance(1000);
    loop.RunFrames(1);
    std::ifstream in(device.ShownPath());
    std::vector<json> shown;
    // The shown file holds one JSON object per line, so each line is parsed on its own.
    for (std::string line; std::getline(in, line);)
        shown.push_back(json::parse(line));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["id"], 1000);
    EXPECT_EQ(shown[0]["title"], "Come back");
    // A shown entry leaves the schedule on disk, while the one due two days later stays.
    ASSERT_EQ(ScheduleIn(folder.Path()).size(), 1u);
    EXPECT_EQ(ScheduleIn(folder.Path())[0]["id"], 1001);
    if (savedBus)
        setenv("DBUS_SESSION_BUS_ADDRESS", savedBus->c_str(), 1);
}

} // namespace
} // namespace Platform::Sdk
