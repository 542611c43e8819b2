/*
 * Holds the button, the screen manager and the click subscription that together lead the user
 * home.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "src/screens/IScreenManager.h"

namespace Orvane::UI {

// Goes back to the main screen and its Home tab.
class HomeButton : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;
    // Call before Awake, which subscribes once; a button set later gets no click handler.
    void SetButton(Platform::Button* button) { _button = button; }
    // A manager set here is kept by Inject.
    void SetScreenManager(IScreenManager* screenManager) { _screenManager = screenManager; }

    void Awake() override;

private:
    void OnClick();

    Platform::Button* _button = nullptr;
    IScreenManager* _screenManager = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane::UI
