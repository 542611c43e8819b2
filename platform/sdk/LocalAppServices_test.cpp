/*
 * Checks on a manual clock that readiness arrives later than the call and follows the configured
 * status, and that destroying the services ends a pending check.
 */
#include "platform/sdk/LocalAppServices.h"

#include "platform/device/TempFolder_testsupport.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Loop.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Sdk;
using Platform::Testing::TempFolder;

TEST(LocalAppServices, BecomesReadyAsynchronously)
{
    const DependencyStatus statuses[] = {DependencyStatus::Available, DependencyStatus::UnavailableMissing};
    for (const DependencyStatus status : statuses) {
        TempFolder folder;
        Loop loop{ClockMode::Manual};
        HttpClient http{loop};
        LocalAppServicesOptions options;
        options.folder = folder.Path();
        options.readinessDelay = std::chrono::milliseconds(20);
        options.dependencyStatus = status;
        LocalAppServices services(http, options);

        Task<DependencyStatus> check = services.CheckAndFixDependenciesAsync();
        // The check has a 20 ms wait ahead and no frame has run yet, so it cannot have finished
        // inside the call.
        EXPECT_FALSE(check.IsCompleted());
        EXPECT_FALSE(services.IsReady());
        EXPECT_THROW(services.RemoteConfig(), std::logic_error);
        services.Crashlytics().Log("queued before readiness is fine");

        ASSERT_TRUE(loop.RunUntil([&] { return check.IsCompleted(); }, 20000));
        EXPECT_EQ(check.GetResult(), status);
        // The check completes for both statuses, but only Available opens the remote
        // configuration.
        EXPECT_EQ(services.IsReady(), status == DependencyStatus::Available);
        if (services.IsReady()) {
            EXPECT_NO_THROW(services.RemoteConfig());
        }
        // Holds for the unavailable status too, since crash logging does not wait for readiness.
        EXPECT_TRUE(std::filesystem::exists(folder / "crashlytics.jsonl"));
    }
}

TEST(LocalAppServices, DestroyedWhileCheckingNeverResumesIntoIt)
{
    TempFolder folder;
    Loop loop{ClockMode::Manual};
    HttpClient http{loop};
    Task<DependencyStatus> check;
    {
        // The inner scope destroys the services while the 50 ms wait is pending. The loop and the
        // client live outside it, so frames can still run afterwards.
        LocalAppServices services(http, {folder.Path(), "", std::chrono::milliseconds(50)});
        check = services.CheckAndFixDependenciesAsync();
    }
    loop.RunUntil([&] { return check.IsCompleted(); }, 10000);
    // Either end is accepted; what matters is that the check does not complete with a status.
    EXPECT_TRUE(check.IsCanceled() || check.IsFaulted());
}
