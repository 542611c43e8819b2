#pragma once

#include "platform/sdk/IRemoteConfig.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Platform {
class HttpClient;
}

namespace Platform::Sdk {

// Remote configuration fetched with a GET from a URL setting. The answer is a JSON object of
// key -> value (or such an object under "entries"); string values are taken as they are,
// other values as their JSON text. Fetched and activated values and the fetch time are kept
// in a state file, so the last activated values are back after a restart.
class LocalRemoteConfig : public IRemoteConfig {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // An empty fetchUrl makes every fetch fail (no service configured).
    LocalRemoteConfig(HttpClient& http, std::filesystem::path stateFile, std::string fetchUrl, Clock clock = nullptr);

    ConfigSettings GetConfigSettings() const override { return _settings; }
    Task<> SetConfigSettingsAsync(ConfigSettings settings) override;
    Task<> SetDefaultsAsync(std::map<std::string, std::string> defaults) override;
    Task<> FetchAsync(std::chrono::milliseconds cacheExpiration) override;
    Task<bool> ActivateAsync() override;
    ConfigInfo Info() const override { return _info; }

    ConfigValue GetValue(const std::string& key) const override;
    std::map<std::string, ConfigValue> GetAll() const override;

    // Network requests made so far (cache hits make none).
    int FetchRequestCount() const { return _fetchRequests; }

private:
    struct Snapshot {
        std::map<std::string, std::string> values;
        std::chrono::system_clock::time_point fetchTime{};
    };

    Task<> Fetch(std::chrono::milliseconds cacheExpiration);
    void LoadState();
    void SaveState() const;
    std::chrono::system_clock::time_point Now() const;

    HttpClient& _http;
    std::filesystem::path _stateFile;
    std::string _fetchUrl;
    Clock _clock;
    ConfigSettings _settings;
    ConfigInfo _info;
    std::map<std::string, std::string> _defaults;
    std::optional<Snapshot> _fetched;
    Snapshot _active;
    bool _fetchedIsActive = false;
    int _fetchRequests = 0;
};

} // namespace Platform::Sdk
