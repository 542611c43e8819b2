#include "src/engagement/notifications/DeviceNotificationsController.h"

#include "platform/runtime/Loop.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/engagement/notifications/LocalNotificationsDouble_testsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvane::MobileNotifications {
namespace {

using Platform::Sdk::NotificationPermissionStatus;
using Testing::LocalNotificationsDouble;

// One fixed local time for all tests, which lets the expected texts spell it out as
// 2026-03-06T10:00:00.
const DateTime Fire(2026, 3, 6, 10, 0, 0, 0, DateTimeKind::Local);

TEST(DeviceNotificationsController, BeforeInitialisationEachOperationLogsWhyAndTouchesNothing)
{
    struct Case {
        const char* message;
        std::function<void(DeviceNotificationsController&)> call;
    };
    // The arguments are otherwise valid, with a channel and an icon where these are needed, so the
    // missing initialization is the only ground for refusal.
    const std::vector<Case> cases = {
        {"Unable to schedule notification until manager is initialized!",
         [](DeviceNotificationsController& c) {
             c.ScheduleNotification({1000, "t", "b"}, Fire);
         }},
        {"Unable to request permissions until manager is initialized!",
         [](DeviceNotificationsController& c) { c.RequestPermissionAsync().Forget(); }},
        {"Unable to open mobile notification settings until manager is initialized!",
         [](DeviceNotificationsController& c) { c.OpenNotificationSettings(); }},
        {"Unable to schedule Android mobile notification with attachments until manager is initialized!",
         [](DeviceNotificationsController& c) {
             c.ScheduleAndroidNotificationWithAttachments({"t", "b"}, Fire, "news", "News", 3, "d", true, "icon", "");
         }},
    };
    // A fresh device and controller per case keep one case's errors and calls out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Orvane::Testing::ErrorLines errors;
        LocalNotificationsDouble device;
        DeviceNotificationsController controller(device);
        c.call(controller);
        // Comparing the whole list also proves that the call stops at the first failed check and
        // logs a single line.
        EXPECT_EQ(errors.On(std::string(DeviceNotificationsController::LogChannel)),
                  std::vector<std::string>{c.message});
        EXPECT_TRUE(device.calls.empty());
    }
}

TEST(DeviceNotificationsController, ThePermissionIsPolledUntilAnsweredAndRefusedItSchedulesAndCancelsNothing)
{
    // Frames advance only when the test runs them, so it decides how long the permission stays
    // open.
    Platform::Loop loop(Platform::ClockMode::Manual);
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        Orvane::Testing::ErrorLines errors;
        LocalNotificationsDouble device;
        DeviceNotificationsController controller(device);
        controller.Initialize();
        Platform::Task<> asking = controller.RequestPermissionAsync();
        // The device has not answered yet, so the poll must still be waiting after these frames.
        loop.RunFrames(2);
        EXPECT_FALSE(asking.IsCompleted());
        // The answer is set between frames, and the poll notices it when the loop runs again.
        device.status = granted ? NotificationPermissionStatus::Granted : NotificationPermissionStatus::Denied;
        loop.RunFrames(2);
        ASSERT_TRUE(asking.IsCompletedSuccessfully());
        EXPECT_EQ(controller.IsReady(), granted);

        // Drops whatever was recorded during setup, so the lists below hold only the five calls
        // that follow.
        device.calls.clear();
        controller.ScheduleNotification({1000, "Come back", "New episodes"}, Fire);
        controller.CancelAllScheduledNotifications();
        controller.CancelAllDeliveredNotifications();
        controller.CancelScheduledNotification(1000);
        controller.CancelDeliveredNotification(1000);
        if (granted) {
            EXPECT_EQ(device.calls,
                      (std::vector<std::string>{"schedule 1000", "cancel all scheduled", "cancel all delivered",
                                                "cancel scheduled 1000", "cancel delivered 1000"}));
            ASSERT_EQ(device.scheduled.size(), 1u);
            EXPECT_EQ(device.scheduled[0].title, "Come back");
            EXPECT_EQ(device.scheduled[0].body, "New episodes");
            EXPECT_EQ(device.scheduled[0].fireTime, "2026-03-06T10:00:00");
            EXPECT_EQ(device.scheduled[0].channel, "default");
            EXPECT_TRUE(errors.Lines().empty());
        } else {
            // After a refusal all five calls stay away from the device, but only the scheduling
            // one logs an error. The cancels are silent, which is why a single line is expected.
            EXPECT_TRUE(device.calls.empty());
            EXPECT_EQ(errors.On(std::string(DeviceNotificationsController::LogChannel)),
                      std::vector<std::string>{"Trying to schedule mobile notification [id: 1000, title: Come back, "
                                               "body: New episodes] by time 2026-03-06T10:00:00 but permission is "
                                               "not granted."});
        }
    }
}

TEST(DeviceNotificationsController, AttachmentsNeedAChannelAndAnIconAndRegisterEachChannelOnce)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    Orvane::Testing::ErrorLines errors;
    LocalNotificationsDouble device;
    DeviceNotificationsController controller(device);
    controller.Initialize();
    Platform::Task<> asking = controller.RequestPermissionAsync();
    // Set after the request, so the frames below are needed for the poll to pick it up; without
    // them every call would fail on the permission check.
    device.status = NotificationPermissionStatus::Granted;
    loop.RunFrames(2);
    device.calls.clear();
    const MobileNotification note(7, "t", "b");
    // Two spaces count as a blank channel id, so this call stops before the icons are looked at.
    controller.ScheduleAndroidNotificationWithAttachments(note, Fire, "  ", "News", 3, "d", true, "icon", "");
    // Both icons are blank. The refusal comes before the channel is registered, so "news" is still
    // new for the next call.
    controller.ScheduleAndroidNotificationWithAttachments(note, Fire, "news", "News", 3, "d", true, " ", "");
    // The large icon alone is enough, and the importance 9 is replaced by 3.
    controller.ScheduleAndroidNotificationWithAttachments(note, Fire, "news", "News", 9, "d", true, "", "large");
    // The channel is already known, so the importance 4 has no effect and only the notification is
    // sent.
    controller.ScheduleAndroidNotificationWithAttachments(note, Fire, "news", "News", 4, "d", true, "icon", "");
    // Four calls leave one registration and two notifications. Both go out with id 0 although the
    // note carries 7.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"channel news 3", "schedule 0", "schedule 0"}));
    const std::string what = "Android mobile notification [id: 7, title: t, body: b] with attachments by time "
                             "2026-03-06T10:00:00";
    EXPECT_EQ(errors.On(std::string(DeviceNotificationsController::LogChannel)),
              (std::vector<std::string>{
                  "Trying to schedule " + what + " but channelId is null or empty or white space.",
                  "Trying to schedule " + what + " but smallIconId & largeIconId is null or empty or white space."}));
}

} // namespace
} // namespace Orvane::MobileNotifications
