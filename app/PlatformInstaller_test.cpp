/*
 * Installs the platform services twice over one data folder, as two runs of the app would, and
 * checks that the second run reads what the first one wrote.
 */
#include "app/PlatformInstaller.h"

#include "platform/device/DeviceFolders.h"
#include "platform/device/PreferenceStore.h"
#include "platform/device/ProtectedKeyStore.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// The process id in the name keeps test processes that run side by side apart. The folder is only
// cleared, not created, so the first run starts without one.
std::filesystem::path FreshDir(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

} // namespace

TEST(PlatformInstaller, ServicesLiveUnderTheDataDirAndSurviveARestart)
{
    const auto dir = FreshDir("quillora-installer");
    Orvane::AppOptions options;
    options.dataDir = dir.string();

    // Each pass has its own loop and container, so no object is carried over to the second. The
    // container is declared after the loop and so is destroyed before it, which matters because
    // the HTTP client is built on the loop.
    for (int run = 0; run < 2; ++run) {
        Platform::Loop loop(Platform::ClockMode::Manual);
        Platform::Container container;
        Orvane::InstallPlatformServices(container, options);

        auto& folders = container.Resolve<Platform::DeviceFolders>();
        EXPECT_EQ(folders.PersistentDataPath().parent_path(), dir);
        auto& prefs = container.Resolve<Platform::PreferenceStore>();
        // Preferences are written with an explicit Save before the container goes away.
        if (run == 0) {
            prefs.SetInt("AppLaunchCount", 1);
            prefs.Save();
            container.Resolve<Platform::ProtectedKeyStore>().Write("token", "secret");
        } else {
            EXPECT_EQ(prefs.GetInt("AppLaunchCount", 0), 1);
            EXPECT_EQ(container.Resolve<Platform::ProtectedKeyStore>().Read("token"), "secret");
        }
        // One HTTP client per project container, shared by every user.
        EXPECT_EQ(&container.Resolve<Platform::HttpClient>(), &container.Resolve<Platform::HttpClient>());
    }
    std::filesystem::remove_all(dir);
}
