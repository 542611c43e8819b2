#pragma once

namespace Orvane {

namespace StorageSystem {
class AppPreferences;
}

// The launch counter, kept in the preferences and saved at once when it changes.
class AppStatistics {
public:
    static constexpr const char* AppLaunchCountKey = "AppLaunchCount";

    static int AppLaunchCount(StorageSystem::AppPreferences& preferences);
    static void SetAppLaunchCount(StorageSystem::AppPreferences& preferences, int value);
    // Once per process, when the project phase is built; returns the new count.
    static int CountLaunch(StorageSystem::AppPreferences& preferences);
};

} // namespace Orvane
