#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/device/PreferenceStore.h"
#include "src/core/util/DateTime.h"
#include "src/core/util/TimeSpan.h"

namespace Orvane::StorageSystem {

// Typed, cached access to the device's preference store. Each key is read from the store at
// most once per instance, every write is saved at once, and a key keeps the one stored type
// (int, float or text) it was first used with: a write under another type is refused.
// bool is kept as int 1/0; date, time span and double as text.
class AppPreferences {
public:
    static constexpr std::string_view LogChannel = "AppPreferences";

    explicit AppPreferences(Platform::PreferenceStore& store) : _store(store) { }
    AppPreferences(const AppPreferences&) = delete;
    AppPreferences& operator=(const AppPreferences&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    std::string GetString(const std::string& key, const std::string& defaultValue = {});
    // False (and an error logged) when the key is already used with another stored type.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);

    bool GetBool(const std::string& key, bool defaultValue = false);
    bool SetBool(const std::string& key, bool value);
    bool ToggleBool(const std::string& key, bool defaultValue = false);

    // Stored as the UTC tick count plus 2^62, read back in local time.
    DateTime GetDate(const std::string& key, DateTime defaultValue = DateTime::MinValue());
    bool SetDate(const std::string& key, DateTime value);
    TimeSpan GetTimeSpan(const std::string& key, TimeSpan defaultValue = TimeSpan::Zero());
    bool SetTimeSpan(const std::string& key, TimeSpan value);
    // Decimal point whatever the device's language; 0 when the stored text is not a number.
    double GetDouble(const std::string& key);
    bool SetDouble(const std::string& key, double value);

    bool HasKey(const std::string& key) const;
    // Neither is saved at once.
    void DeleteKey(const std::string& key);
    void DeleteAll();
    void Save();

private:
    const std::string* FindString(const std::string& key);
    bool Refuse(const std::string& key, const std::string& valueText) const;

    Platform::PreferenceStore& _store;
    std::unordered_map<std::string, float> CachedFloatValues;
    std::unordered_map<std::string, int> CachedIntValues;
    std::unordered_map<std::string, std::string> CachedStringValues;
};

} // namespace Orvane::StorageSystem
