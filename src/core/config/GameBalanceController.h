#pragma once

#include "src/core/config/IServerUrlConfigProvider.h"
#include "src/core/config/ConfigToolHelper.h"
#include "src/core/config/IDefaultValuesProvider.h"
#include "src/core/config/RemoteConfigController.h"
#include "src/core/logging/Vessik.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"

#include "platform/di/IDisposable.h"
#include "platform/di/TypeName.h"
#include "platform/runtime/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Orvane::Config {

// The one door to the remote-configuration records: the first record a key yields is kept
// and handed to every reader of that key until the next reload.
class GameBalanceController final : public AsyncInitializationServiceBase,
                                    public IDefaultValuesProvider,
                                    public Platform::IDisposable,
                                    public IServerUrlConfigProvider {
public:
    static constexpr std::string_view LogChannel = "GameBalanceController";

    using DefaultsSource = std::function<ConfigMap()>;

    // Becomes the defaults provider of remote configuration.
    explicit GameBalanceController(
        RemoteConfigController& remoteConfigController,
        DefaultsSource collectDefaults = [] { return ConfigToolHelper::CollectDefaults(); });

    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    std::vector<Platform::Task<bool>> DependentServices() const override;

    // The record of the key; null when there is none.
    template <class T>
    std::shared_ptr<T> GetConfig(std::string_view firebaseKey);

    const ConfigMap* Defaults() const override { return _defaults ? &*_defaults : nullptr; }
    const ConfigMap& CollectDefaults() override;
    void Dispose() override;

    // Raised once the start has collected the defaults.
    Platform::Event<>& OnInitialized() override { return _onInitialized; }

    bool IsInitializedSuccessfully() const override { return InitializationTask().IsCompletedSuccessfully(); }
    std::optional<ServerUrlOverride> GetServerUrlConfig() override;

private:
    void LogGetFailure(std::string_view key, const std::string& typeName, const std::string& error) const;

    RemoteConfigController& _remoteConfigController;
    DefaultsSource _collectDefaults;
    std::optional<ConfigMap> _defaults;
    // A null entry: the key gave no record.
    std::unordered_map<std::string, std::shared_ptr<ConfigBase>> _cachedConfigs;
    Platform::Event<> _onInitialized;
};

template <class T>
std::shared_ptr<T> GameBalanceController::GetConfig(std::string_view firebaseKey)
{
    const std::string key(firebaseKey);
    const auto cached = _cachedConfigs.find(key);
    if (cached != _cachedConfigs.end()) {
        if (auto typed = std::dynamic_pointer_cast<T>(cached->second))
            return typed;
    }
    std::shared_ptr<T> config;
    try {
        config = _remoteConfigController.GetObject<T>(key);
    } catch (const std::exception& exception) {
        LogGetFailure(key, Platform::TypeName(typeid(T)), exception.what());
        return nullptr;
    }
    if (cached != _cachedConfigs.end()) {
        // The key's entry is taken (none, or a record of another type): hand out without caching.
        LogGetFailure(key, Platform::TypeName(typeid(T)),
                      "An item with the same key has already been added. Key: " + key);
        return config;
    }
    _cachedConfigs.emplace(key, config);
    return config;
}

} // namespace Orvane::Config
