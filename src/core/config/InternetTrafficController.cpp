/*
 * Asks the user to approve a large download before the start can complete. The start reads the
 * traffic record, and a missing or disabled one completes the gate with false. Otherwise a prompt
 * repeats until it is approved; the approval date is stored in the preferences, so later starts
 * pass without asking.
 */
#include "src/core/config/InternetTrafficController.h"

#include "src/core/config/FirebaseNames.h"

#include <sstream>

namespace Orvane::Config {

InternetTrafficController::InternetTrafficController(GameBalanceController& gameBalanceController,
                                                     IInternetTrafficPopups& popups, ITimeManager& timeManager,
                                                     StorageSystem::AppPreferences& preferences,
                                                     Platform::Task<bool> adSdkInitialization)
    : _gameBalanceController(gameBalanceController), _popups(popups), _timeManager(timeManager),
      _preferences(preferences), _adSdkInitialization(std::move(adSdkInitialization))
{
}

std::vector<Platform::Task<bool>> InternetTrafficController::DependentServices() const
{
    // The advertising SDK's completion was handed in as a task, the other one is taken from the
    // game-balance service at the time of the call.
    return {_adSdkInitialization, _gameBalanceController.InitializationTask()};
}

Platform::Task<> InternetTrafficController::StartInitializationAsync(Platform::CancellationToken token)
{
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested())
        co_return;
    Initialize();
    // With the gate on, this holds the start until the user approves or a popup fails.
    co_await InitializationTask();
}

void InternetTrafficController::Initialize()
{
    _internetTrafficConfig =
        _gameBalanceController.GetConfig<InternetTrafficConfig>(FirebaseNames::InternetTrafficConfig);
    // Without a record the gate stays off, as when it is switched off.
    if (!_internetTrafficConfig || !_internetTrafficConfig->isEnabled) {
        // False means that the gate didn't apply; the start still succeeds.
        TrySetInitializationResult(false);
        return;
    }
    Prompt().Forget();
}

Platform::Task<> InternetTrafficController::Prompt()
{
    const std::string key(InternetTrafficDownloadApprovedDateKey);
    std::ostringstream size;
    size << _internetTrafficConfig->megabytesToDownload;
    const std::string sizeText = size.str();
    try {
        // The minimum date stands for "not approved yet". A stored date skips the loop and
        // completes with true at once.
        while (_preferences.GetDate(key, DateTime::MinValue()) == DateTime::MinValue()) {
            const bool approved = co_await _popups.ShowDownloadPromptAsync(sizeText);
            if (approved) {
                // Written only on approval. After a refusal the warning is shown, the date is
                // still the minimum and the prompt comes back.
                _preferences.SetDate(key, _timeManager.UtcNow());
                break;
            }
            co_await _popups.ShowDownloadWarningAsync();
        }
    } catch (...) {
        // A popup that fails ends the gate with that failure rather than leaving the start waiting.
        TrySetInitializationException(std::current_exception());
        co_return;
    }
    TrySetInitializationResult(true);
}

} // namespace Orvane::Config
