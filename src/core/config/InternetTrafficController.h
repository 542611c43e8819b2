#pragma once

#include "src/core/config/GameBalanceController.h"
#include "src/core/config/IInternetTrafficPopups.h"
#include "src/core/config/records/InternetTrafficConfig.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/time/ITimeManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Orvane::Config {

// A start-up gate that asks once per installation to approve a download of the configured
// size. No phase binds it; it is kept ready to be enabled.
class InternetTrafficController final : public AsyncInitializationServiceBase {
public:
    static constexpr std::string_view InternetTrafficDownloadApprovedDateKey = "InternetTrafficDownloadApprovedDate";

    // adSdkInitialization: the own completion of the ad SDK service.
    InternetTrafficController(GameBalanceController& gameBalanceController, IInternetTrafficPopups& popups,
                              ITimeManager& timeManager, StorageSystem::AppPreferences& preferences,
                              Platform::Task<bool> adSdkInitialization);

    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    std::vector<Platform::Task<bool>> DependentServices() const override;

    // Reads the record and opens the gate or reports it off.
    void Initialize();

private:
    Platform::Task<> Prompt();

    GameBalanceController& _gameBalanceController;
    IInternetTrafficPopups& _popups;
    ITimeManager& _timeManager;
    StorageSystem::AppPreferences& _preferences;
    Platform::Task<bool> _adSdkInitialization;
    std::shared_ptr<InternetTrafficConfig> _internetTrafficConfig;
};

} // namespace Orvane::Config
