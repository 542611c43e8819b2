#pragma once

#include "platform/di/IInitializable.h"
#include "platform/runtime/Subscription.h"

#include <vector>

namespace Orvane {
class BaseScreen;
class IScreenManager;
class InternetConnectionCheckManager;
class UniversalPopupHelper;
} // namespace Orvane

namespace Orvane::Commerce {

class BankController;

// Closes the store screens while the bank cannot serve them.
class BankUiManager final : public Platform::IInitializable {
public:
    struct Dependencies {
        BankController& bankController;
        InternetConnectionCheckManager& internetConnectionCheckManager;
        IScreenManager& screenManager;
        UniversalPopupHelper& universalPopupHelper;
    };

    explicit BankUiManager(Dependencies dependencies) : _d(dependencies) { }

    void Initialize() override;
    // The shop tab of the main screen is selected, or a shop or run-out screen is on top.
    bool IsAnyBankUiOpened() const;

private:
    void CheckMainScreen();
    void CheckClose();
    void ForgetMainScreen();

    BaseScreen* _mainScreen = nullptr;
    Dependencies _d;
    std::vector<Platform::Subscription> _subscriptions;
    Platform::Subscription _mainScreenClose;
    Platform::Subscription _shopTabFocus;
};

} // namespace Orvane::Commerce
