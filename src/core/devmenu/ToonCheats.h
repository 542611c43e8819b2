/*
 * Declares typed access to three developer settings, each a getter and setter pair over one
 * preference key. The object holds no values of its own, so two instances over the same
 * preferences share their settings.
 */
#pragma once

#include <string>
#include <string_view>

namespace Orvane::StorageSystem {
class AppPreferences;
} // namespace Orvane::StorageSystem

namespace Orvane::Cheats {

// The reader page's settings, kept in the preferences; nothing else reads them.
class ToonCheats {
public:
    // Values are stored under these texts, so changing one loses sight of what was saved before.
    static constexpr std::string_view IsDebugSliceInfoEnabledKey = "IsDebugSliceInfoEnabledKey";
    static constexpr std::string_view DebugToonIdFieldValueKey = "DebugToonIdFieldValueKey";
    static constexpr std::string_view DebugEpisodeIdFieldValueKey = "DebugEpisodeIdFieldValueKey";

    explicit ToonCheats(StorageSystem::AppPreferences& preferences) : _preferences(preferences) { }

    bool IsDebugSliceInfoEnabled() const;
    void SetDebugSliceInfoEnabled(bool value);
    int DebugToonIdFieldValue() const;
    void SetDebugToonIdFieldValue(int value);
    int DebugEpisodeIdFieldValue() const;
    void SetDebugEpisodeIdFieldValue(int value);

private:
    // Not owned; the preferences have to outlive this object.
    StorageSystem::AppPreferences& _preferences;
};

} // namespace Orvane::Cheats
