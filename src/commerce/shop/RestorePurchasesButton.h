#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string_view>

namespace Platform {
class Button;
class Container;
} // namespace Platform

namespace Orvane::Commerce {

// Finishes the store's interrupted purchases on a tap. The store keeps it hidden: it hides itself
// on its first frame.
class RestorePurchasesButton : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "RestorePurchasesButton";

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;

    void SetButton(Platform::Button* button) { _button = button; }
    void RestorePurchases();

private:
    Platform::Button* _button = nullptr;
    std::function<void()> _recoverInterruptedPurchases;
    Platform::Subscription _click;
};

} // namespace Orvane::Commerce
