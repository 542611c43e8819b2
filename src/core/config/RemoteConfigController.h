#pragma once

#include "src/core/config/ConfigBase.h"
#include "src/core/config/FirebaseController.h"
#include "src/core/config/IDefaultValuesProvider.h"
#include "src/core/logging/Vessik.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/util/InitializableExtensions.h"

#include "platform/device/PreferenceStore.h"
#include "platform/di/TypeName.h"
#include "platform/sdk/IAppServices.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Orvane::Config {

// Fetches the remote-configuration values once per start and turns a key into a record:
// the remote record or the local default, whichever the choice rule picks.
class RemoteConfigController final : public AsyncInitializationServiceBase {
public:
    static constexpr std::string_view LogChannel = "Firebase RemoteConfigController";
    // Milliseconds a fetch may take.
    static constexpr std::uint64_t PENDING_FETCH_MAX_TIME = 5000;
    static constexpr std::string_view UsedLocalConfigsKey = "UsedLocalConfigs";
    static constexpr std::string_view LastFetchedInAppVersionKey = "remote_config_controller_app_version";

    // The defaults provider may be given later (it depends on this service in turn).
    RemoteConfigController(FirebaseController& firebaseController, Platform::Sdk::IAppServices& appServices,
                           StorageSystem::AppPreferences& preferences, std::string appVersion,
                           IDefaultValuesProvider* defaultsProvider = nullptr);

    void SetDefaultsProvider(IDefaultValuesProvider& defaultsProvider) { _defaultsProvider = &defaultsProvider; }

    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    std::vector<Platform::Task<bool>> DependentServices() const override;

    // The chosen record of the key; null when the key has no local default of type T.
    template <class T>
    std::shared_ptr<T> GetObject(const std::string& key);

    // Empty: the developer diagnostics that would fill them are never on.
    const std::string& InstallationToken() const { return _installationToken; }
    const std::string& InstallationID() const { return _installationID; }

    // Keys a developer saw answered from the local defaults; one set for the process.
    static std::set<std::string>& UsedLocalConfigsKeys();
    static void LoadUsedLocalConfigsFromPrefs(Platform::PreferenceStore& store);
    static void SaveUsedLocalConfigsToPrefs(Platform::PreferenceStore& store);

    // The expiration the next start will fetch with.
    std::chrono::milliseconds CacheExpiration();

private:
    Platform::Task<> Load();
    std::string LastFetchedVersion();

    // The parsed remote record of the key; `present` is false when there is none to consider.
    template <class T>
    std::shared_ptr<T> ReadRemote(const std::string& key, bool& present) const;
    bool RemoteText(const std::string& key, std::string_view typeName, std::string& text) const;
    static bool IsObjectText(const std::string& text);
    void LogCannotDeserialize(const std::string& key, std::string_view typeName, const std::string& text) const;
    void LogWrongType(const std::string& key, std::string_view typeName) const;
    std::shared_ptr<ConfigBase> Choose(const std::string& key, const std::string& fullTypeName,
                                       const std::shared_ptr<ConfigBase>& local,
                                       const std::shared_ptr<ConfigBase>& remote) const;

    IDefaultValuesProvider* _defaultsProvider;
    FirebaseController& _firebaseController;
    Platform::Sdk::IAppServices& _appServices;
    StorageSystem::AppPreferences& _preferences;
    std::string _appVersion;
    Platform::Sdk::IRemoteConfig* _firebaseRemoteConfig = nullptr;
    std::chrono::milliseconds _cacheExpiration = std::chrono::hours(6);
    bool _isDebugModeOn = false;
    std::string _installationToken;
    std::string _installationID;
    // Cancelled when the controller goes: an SDK call still in flight then never resumes into it.
    Platform::CancellationTokenSource _lifetime;
};

template <class T>
std::shared_ptr<T> RemoteConfigController::ReadRemote(const std::string& key, bool& present) const
{
    present = false;
    std::string text;
    if (!RemoteText(key, Json::RecordTypeName<T>(), text))
        return nullptr;
    present = true;
    if (text == "null")
        return nullptr;
    auto record = std::make_shared<T>();
    try {
        if (!IsObjectText(text))
            throw Json::JsonException("not a JSON object");
        Json::JsonMapper::Populate(text, *record);
    } catch (const std::exception&) {
        present = false;
        LogCannotDeserialize(key, Json::RecordTypeName<T>(), text);
        return nullptr;
    }
    return record;
}

template <class T>
std::shared_ptr<T> RemoteConfigController::GetObject(const std::string& key)
{
    static_assert(std::is_base_of_v<ConfigBase, T>, "records derive from ConfigBase");
    std::shared_ptr<T> local;
    const ConfigMap* defaults = _defaultsProvider ? _defaultsProvider->Defaults() : nullptr;
    if (defaults && !defaults->empty()) {
        if (const auto found = defaults->find(key); found != defaults->end()) {
            local = std::dynamic_pointer_cast<T>(found->second);
            if (!local) {
                LogWrongType(key, Json::RecordTypeName<T>());
                return nullptr;
            }
        }
    }
    bool remotePresent = false;
    std::shared_ptr<T> remote = ReadRemote<T>(key, remotePresent);
    if (!local)
        return nullptr;
    std::shared_ptr<T> chosen =
        remotePresent ? std::static_pointer_cast<T>(Choose(key, Platform::TypeName(typeid(T)), local, remote)) : local;
    Extensions::InitializableExtensions::TryInitialize(*chosen);
    return chosen;
}

} // namespace Orvane::Config
