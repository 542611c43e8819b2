/*
 * Hands out configuration records and owns the local defaults that remote configuration falls back
 * on. The defaults are collected on first demand, either by remote configuration's load or by this
 * service's own start, and then reused. The start settles its completion before raising the
 * initialized event, so handlers can already read the service as initialized.
 */
#include "src/core/config/GameBalanceController.h"

#include "src/core/config/FirebaseNames.h"
#include "src/core/config/records/ServerUrlConfig.h"

namespace Orvane::Config {

GameBalanceController::GameBalanceController(RemoteConfigController& remoteConfigController,
                                             DefaultsSource collectDefaults)
    : _remoteConfigController(remoteConfigController), _collectDefaults(std::move(collectDefaults))
{
    // Registered during construction, so remote configuration can ask for the defaults before this
    // service's own start has run.
    _remoteConfigController.SetDefaultsProvider(*this);
}

std::vector<Platform::Task<bool>> GameBalanceController::DependentServices() const
{
    return {_remoteConfigController.InitializationTask()};
}

Platform::Task<> GameBalanceController::StartInitializationAsync(Platform::CancellationToken token)
{
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested())
        co_return;
    std::exception_ptr failure;
    try {
        CollectDefaults();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Dependants wait for the own completion, so it fails too instead of staying pending.
        TrySetInitializationException(failure);
        // Rethrown so that the start's own task fails as well as the completion.
        std::rethrow_exception(failure);
    }
    TrySetInitializationResult(true);
    _onInitialized.Invoke();
}

const ConfigMap& GameBalanceController::CollectDefaults()
{
    // If the source throws, nothing is stored and the next call runs it again.
    if (!_defaults)
        _defaults = _collectDefaults();
    return *_defaults;
}

void GameBalanceController::Dispose()
{
    // Only the records are dropped, the collected defaults stay. Readers holding a record keep it
    // alive through their shared pointer.
    _cachedConfigs.clear();
}

std::optional<ServerUrlOverride> GameBalanceController::GetServerUrlConfig()
{
    const auto config = GetConfig<ServerUrlConfig>(FirebaseNames::ServerUrlConfig);
    if (!config)
        return std::nullopt;
    return ServerUrlOverride{config->isEnabled, config->backendApiUrl};
}

void GameBalanceController::LogGetFailure(std::string_view key, const std::string& typeName,
                                          const std::string& error) const
{
    Vessik::LogError("Error while try to get config with key: " + std::string(key) + ", type:" + typeName +
                         " error:" + error,
                     LogChannel);
}

} // namespace Orvane::Config
