/*
 * Declares a shop button whose click subscription lasts only while the component is enabled.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "src/screens/IScreenManager.h"

namespace Orvane::UI {

// Opens the shop.
class OpenStoreButton : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;
    // Set before enabling: OnEnable does not search the node for a button.
    void SetButton(Platform::Button* button) { _button = button; }
    void SetScreenManager(IScreenManager* screenManager) { _screenManager = screenManager; }

    void OnEnable() override;
    // Pairs with OnEnable, which subscribes afresh next time.
    void OnDisable() override { _click.Reset(); }

private:
    IScreenManager* _screenManager = nullptr;
    Platform::Button* _button = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane::UI
