/*
 * Reads and writes the launch counter through the preferences the caller passes in; the class
 * keeps no state of its own.
 */
#include "src/core/startup/AppStatistics.h"

#include "src/core/storage/AppPreferences.h"

namespace Orvane {

int AppStatistics::AppLaunchCount(StorageSystem::AppPreferences& preferences)
{
    return preferences.GetInt(AppLaunchCountKey, 0);
}

void AppStatistics::SetAppLaunchCount(StorageSystem::AppPreferences& preferences, int value)
{
    preferences.SetInt(AppLaunchCountKey, value);
    preferences.Save();
}

int AppStatistics::CountLaunch(StorageSystem::AppPreferences& preferences)
{
    // A counter never stored reads as 0, so the first launch returns 1.
    const int count = AppLaunchCount(preferences) + 1;
    SetAppLaunchCount(preferences, count);
    return count;
}

} // namespace Orvane
