#pragma once

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "src/screens/IScreenOverlay.h"

namespace Orvane {

class BackButtonHandler;
class UILayers;

// A pop-up menu shown at a target point in the overlay layer; hidden by deactivation and reused.
class OverlayMenu : public Platform::Component, public IScreenOverlay, public Platform::IPointerClickHandler {
public:
    // Raised when the menu starts hiding.
    Platform::Event<> OnHide;

    void Inject(Platform::Container& container) override;

    // Template settings.
    void SetCanvasGroup(Platform::CanvasGroup* group) { _canvasGroup = group; }
    void SetContainer(Platform::RectTransform* container) { _container = container; }
    void SetAnimationTime(float seconds) { _animationTime = seconds; }
    void SetUiLayers(UILayers* uiLayers) { _uiLayers = uiLayers; }
    void SetBackButtonHandler(BackButtonHandler* handler) { _backButtonHandler = handler; }

    bool IsHiding() const { return _isHiding; }
    void Show(const Platform::RectTransform& target);
    // Only shortens a hide already running; a visible menu always fades out in full.
    void Hide(bool instantly);

    void OnBackButtonPressed() override { Hide(false); }
    // A tap on the menu's background.
    void OnPointerClick(Platform::PointerEventData&) override { Hide(false); }
    void OnDestroy() override;

private:
    void SetInput(bool on);

    UILayers* _uiLayers = nullptr;
    BackButtonHandler* _backButtonHandler = nullptr;
    Platform::CanvasGroup* _canvasGroup = nullptr;
    Platform::RectTransform* _container = nullptr;
    float _animationTime = 0.3f;
    bool _isHiding = false;
    Platform::Tween _fade;
};

} // namespace Orvane
