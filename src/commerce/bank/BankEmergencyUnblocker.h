#pragma once

#include "platform/di/IInitializable.h"
#include "platform/di/ITickable.h"
#include "platform/runtime/Subscription.h"
#include "src/core/config/records/BankControllerConfig.h"

#include <memory>

namespace Platform {
class IClock;
} // namespace Platform
namespace Orvane {
class ApplicationFocusDispatcher;
class InternetConnectionCheckManager;
class UiBlocker;
class UniversalPopupHelper;
} // namespace Orvane
namespace Orvane::Config {
class GameBalanceController;
} // namespace Orvane::Config

namespace Orvane::Commerce {

class BankController;

// Releases the input blocker a purchase holds when the store never answers and the connection is
// gone, after the configured seconds of focused time.
class BankEmergencyUnblocker final : public Platform::IInitializable, public Platform::ITickable {
public:
    struct Dependencies {
        BankController& bankController;
        UiBlocker& uiBlocker;
        ApplicationFocusDispatcher& applicationFocusDispatcher;
        Config::GameBalanceController& gameBalanceController;
        UniversalPopupHelper& universalPopupHelper;
        InternetConnectionCheckManager& internetConnectionCheckManager;
        const Platform::IClock& clock;
    };

    explicit BankEmergencyUnblocker(Dependencies dependencies) : _d(dependencies) { }

    void Initialize() override;
    void Tick() override;

private:
    void OnBlockChanged(bool shown);

    bool _isTimerRunning = false;
    bool _isPaused = false;
    double _lastRealtime = 0;
    double _timer = 0;
    Dependencies _d;
    std::shared_ptr<Bank::BankControllerConfig> _bankControllerConfig;
    Platform::Subscription _focus;
    Platform::Subscription _blocker;
};

} // namespace Orvane::Commerce
