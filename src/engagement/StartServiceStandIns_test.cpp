/*
 * Checks that the notifications manager finishes its start only after both services it waits for
 * have finished theirs, and that a failure in one of them reaches its own task. The test completes
 * the services by hand and runs frames of a manual loop, so the order of events is fixed.
 */
#include "src/engagement/notifications/LocalNotificationsDouble_testsupport.h"
#include "src/engagement/notifications/MobileNotificationsManager.h"

#include "platform/runtime/Loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Orvane::MobileNotifications {
namespace {

// A start service the stand-in waits for, completed by the test.
class StartStep : public AsyncInitializationServiceBase { };

// Members are built from top to bottom: the services, device and event come before the manager
// that is given them, and the start call comes last because it needs the manager.
struct Waiting {
    StartStep cmp;
    StartStep appLovin;
    Testing::LocalNotificationsDouble device;
    Platform::Event<bool> focus;
    MobileNotificationsManager notifications{{cmp, appLovin, device, focus}};
    Platform::Task<> notificationsStart = notifications.StartInitializationAsync({});
};

TEST(StartServiceStandIns, NotificationsAreReadyOnlyOnceTheConsentFormAndTheAdSdkAre)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    // Both orders run on a fresh set, so a manager that waited for just one of the services would
    // finish early in one pass.
    for (const bool consentFirst : {true, false}) {
        Waiting w;
        (consentFirst ? w.cmp : w.appLovin).TrySetInitializationResult(true);
        loop.RunFrames(2);
        EXPECT_FALSE(w.notificationsStart.IsCompleted());

        (consentFirst ? w.appLovin : w.cmp).TrySetInitializationResult(true);
        loop.RunFrames(3);
        ASSERT_TRUE(w.notifications.InitializationTask().IsCompletedSuccessfully());
        EXPECT_TRUE(w.notifications.InitializationTask().GetResult());
        EXPECT_TRUE(w.notificationsStart.IsCompletedSuccessfully());
    }
}

TEST(StartServiceStandIns, AFailedDependencyFailsTheNotificationsWithItsException)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    Waiting w;
    w.appLovin.TrySetInitializationResult(true);
    w.cmp.TrySetInitializationException(std::make_exception_ptr(std::runtime_error("consent form failed")));
    loop.RunFrames(3);
    ASSERT_TRUE(w.notificationsStart.IsFaulted());
    // Rethrowing shows the type as well as the text: an exception of another type would escape the
    // catch and fail the test.
    try {
        std::rethrow_exception(w.notificationsStart.Exception());
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "consent form failed");
    }
    EXPECT_TRUE(w.notifications.InitializationTask().IsFaulted());
}

} // namespace
} // namespace Orvane::MobileNotifications
