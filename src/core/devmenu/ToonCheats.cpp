/*
 * Reads and writes three developer settings straight through to the app preferences. Nothing is
 * cached here, so a getter asks the preferences again on every call and passes along the default
 * to use.
 */
#include "src/core/devmenu/ToonCheats.h"

#include "src/core/storage/AppPreferences.h"

namespace Orvane::Cheats {

bool ToonCheats::IsDebugSliceInfoEnabled() const
{
    return _preferences.GetBool(std::string(IsDebugSliceInfoEnabledKey), false);
}

void ToonCheats::SetDebugSliceInfoEnabled(bool value)
{
    _preferences.SetBool(std::string(IsDebugSliceInfoEnabledKey), value);
}

int ToonCheats::DebugToonIdFieldValue() const
{
    // Both id fields start from 1, not 0, until a value is stored.
    return _preferences.GetInt(std::string(DebugToonIdFieldValueKey), 1);
}

void ToonCheats::SetDebugToonIdFieldValue(int value)
{
    _preferences.SetInt(std::string(DebugToonIdFieldValueKey), value);
}

int ToonCheats::DebugEpisodeIdFieldValue() const
{
    return _preferences.GetInt(std::string(DebugEpisodeIdFieldValueKey), 1);
}

void ToonCheats::SetDebugEpisodeIdFieldValue(int value)
{
    _preferences.SetInt(std::string(DebugEpisodeIdFieldValueKey), value);
}

} // namespace Orvane::Cheats
