/*
 * Runs the manager against a recording notification double on a manually clocked loop, once with
 * the permission granted and once denied. Each pass starts the manager, completes its two
 * dependencies and checks the first device calls. It then sets the permission and reads the effect
 * of focus changes from the journal.
 */
#include "src/engagement/notifications/MobileNotificationsManager.h"

#include "platform/runtime/Loop.h"
#include "src/engagement/notifications/LocalNotificationsDouble_testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::MobileNotifications {
namespace {

using Platform::Sdk::NotificationPermissionStatus;

// A bare service whose initialization result the test sets by hand.
class Dependency : public AsyncInitializationServiceBase { };

TEST(MobileNotificationsManager, StartsTheDeviceServiceAsksOnceAndClearsEverythingOnEachFocusGainWhenAllowed)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        Dependency cmp;
        Dependency appLovin;
        Testing::LocalNotificationsDouble device;
        Platform::Event<bool> focus;
        MobileNotificationsManager manager({cmp, appLovin, device, focus});
        // Started while both dependencies are still open; they complete only in the next two
        // statements.
        Platform::Task<> starting = manager.StartInitializationAsync({});
        cmp.TrySetInitializationResult(true);
        appLovin.TrySetInitializationResult(true);
        loop.RunFrames(3);
        ASSERT_TRUE(manager.InitializationTask().IsCompletedSuccessfully());
        EXPECT_TRUE(manager.IsInitialized());
        // The permission is not known yet, so the first clean-up reaches nothing.
        EXPECT_EQ(device.calls, (std::vector<std::string>{"initialize default/Notifications/Main notifications",
                                                          "request permission"}));
        // Plays the user's answer; the frames that follow let the pending request notice it.
        device.status = granted ? NotificationPermissionStatus::Granted : NotificationPermissionStatus::Denied;
        loop.RunFrames(2);
        EXPECT_EQ(manager.IsReady(), granted);

        // Drops the startup entries, so the checks below see just what a focus change causes.
        device.calls.clear();
        focus.Invoke(false);
        EXPECT_TRUE(device.calls.empty());
        focus.Invoke(true);
        // After a denial the journal stays empty even on a focus gain, because the controller
        // forwards no cancel.
        EXPECT_EQ(device.calls, granted ? (std::vector<std::string>{"cancel all scheduled", "cancel all delivered"})
                                        : std::vector<std::string>{});
        manager.Dispose();
    }
}

} // namespace
} // namespace Orvane::MobileNotifications
