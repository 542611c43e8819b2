/*
 * Runs a stopwatch while the bank holds the input blocker. A block change starts or stops it, Tick
 * adds the time that passes in focus, and once the limit is reached without a connection the block
 * is released and the player is told why.
 */
#include "src/commerce/bank/BankEmergencyUnblocker.h"

#include "platform/runtime/IClock.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopupHelper.h"

namespace Orvane::Commerce {

void BankEmergencyUnblocker::Initialize()
{
    _bankControllerConfig =
        _d.gameBalanceController.GetConfig<Bank::BankControllerConfig>(FirebaseNames::BankControllerConfig);
    // Without a config the record's own defaults apply, so Tick can read the limit without a null
    // check.
    if (!_bankControllerConfig)
        _bankControllerConfig = std::make_shared<Bank::BankControllerConfig>();
    _focus =
        _d.applicationFocusDispatcher.OnAppFocusChanged().Subscribe([this](bool focused) { _isPaused = !focused; });
    _blocker = _d.uiBlocker.OnBlockChanged().Subscribe([this](bool shown) { OnBlockChanged(shown); });
}

void BankEmergencyUnblocker::OnBlockChanged(bool shown)
{
    if (!shown) {
        _isTimerRunning = false;
        return;
    }
    // The bank is the only owner the store's silence can strand.
    if (_d.uiBlocker.IsBlockedBy(&_d.bankController) && !_isTimerRunning) {
        // A further block event during a running count does not restart it.
        _isTimerRunning = true;
        _timer = 0;
        _lastRealtime = _d.clock.RealtimeSinceStartup();
    }
}

void BankEmergencyUnblocker::Tick()
{
    if (!_isTimerRunning)
        return;
    const double now = _d.clock.RealtimeSinceStartup();
    if (_isPaused) {
        // Moving the mark without adding to _timer leaves unfocused time out of the count.
        _lastRealtime = now;
        return;
    }
    _timer += now - _lastRealtime;
    _lastRealtime = now;
    // With a connection the count goes on, so a later loss past the limit releases the block on
    // the next focused tick.
    if (_timer >= _bankControllerConfig->emergencyUnlockSeconds &&
        !_d.internetConnectionCheckManager.HasAnyConnection()) {
        _isTimerRunning = false;
        _d.uiBlocker.Unblock(&_d.bankController);
        _d.universalPopupHelper.ShowNoConnectionPopup();
    }
}

} // namespace Orvane::Commerce
