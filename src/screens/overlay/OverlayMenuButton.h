#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

namespace Orvane {

class OverlayMenu;

// Opens its menu at a target point; the menu lives in the overlay layer, so the button destroys it.
class OverlayMenuButton : public Platform::Component {
public:
    // Template settings; the button on the same node when none is set.
    void SetButton(Platform::Button* button) { _button = button; }
    void SetOverlayMenu(OverlayMenu* menu);
    void SetOverlayMenuTargetPosition(Platform::RectTransform* target) { _overlayMenuTargetPosition = target; }
    void SetActiveState(Platform::Node* activeState) { _activeState = activeState; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    Platform::Button* _button = nullptr;
    Platform::WeakRef<OverlayMenu> _overlayMenu;
    Platform::RectTransform* _overlayMenuTargetPosition = nullptr;
    Platform::Node* _activeState = nullptr;
    Platform::Subscription _click;
    Platform::Subscription _menuHide;
};

} // namespace Orvane
