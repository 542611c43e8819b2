#pragma once

#include "platform/runtime/Task.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace Platform::Sdk {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

struct ConfigSettings {
    std::uint64_t FetchTimeoutInMilliseconds = 60000;
    std::uint64_t MinimumFetchIntervalInMilliseconds = 12ull * 3600 * 1000;
};

struct ConfigInfo {
    Sdk::LastFetchStatus LastFetchStatus = Sdk::LastFetchStatus::Pending;
    Sdk::FetchFailureReason LastFetchFailureReason = Sdk::FetchFailureReason::Invalid;
    // Of the last successful fetch; the epoch when there was none.
    std::chrono::system_clock::time_point FetchTime{};
};

// One activated (or default) value with the SDK's typed readings of its text.
struct ConfigValue {
    std::string StringValue;
    ValueSource Source = ValueSource::StaticValue;

    bool BooleanValue() const; // "true"/"1"/"yes"/"on" (any case) are true
    std::int64_t LongValue() const; // 0 when the text is not a whole number
    double DoubleValue() const; // 0 when the text is not a number
};

// The app-services SDK's remote configuration: defaults, fetch, activate, read.
// Main thread only; tasks complete on the main thread.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    virtual ConfigSettings GetConfigSettings() const = 0;
    virtual Task<> SetConfigSettingsAsync(ConfigSettings settings) = 0;
    virtual Task<> SetDefaultsAsync(std::map<std::string, std::string> defaults) = 0;
    // Fetches unless the last fetched values are younger than cacheExpiration. A failed fetch
    // (no answer, error status, unusable answer) faults the task; the outcome is in Info().
    virtual Task<> FetchAsync(std::chrono::milliseconds cacheExpiration) = 0;
    // True when fetched values not yet active were activated.
    virtual Task<bool> ActivateAsync() = 0;
    virtual ConfigInfo Info() const = 0;

    // A key with neither an activated nor a default value gives the empty text (StaticValue).
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual std::map<std::string, ConfigValue> GetAll() const = 0;

    std::string GetString(const std::string& key) const { return GetValue(key).StringValue; }
    bool GetBool(const std::string& key) const { return GetValue(key).BooleanValue(); }
    std::int64_t GetLong(const std::string& key) const { return GetValue(key).LongValue(); }
    double GetDouble(const std::string& key) const { return GetValue(key).DoubleValue(); }
};

} // namespace Platform::Sdk
