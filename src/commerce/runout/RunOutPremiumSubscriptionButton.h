#pragma once

#include "platform/runtime/Subscription.h"
#include "src/commerce/premium/PremiumSubscriptionPlanView.h"
#include "src/commerce/store/StoreBank.h"

namespace Platform {
class Button;
}

namespace Orvane::Commerce {

class ISubscriptionManager;

// A premium plan of the run-out screen; a press buys it once the store is ready.
class RunOutPremiumSubscriptionButton : public PremiumSubscriptionPlanView {
public:
    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;

    void SetButton(Platform::Button* button) { _button = button; }
    void Press();

private:
    Platform::Button* _button = nullptr;
    ISubscriptionManager* _subscriptionManager = nullptr;
    StoreBank _storeBank;
    Platform::Subscription _click;
};

} // namespace Orvane::Commerce
