#pragma once

#include <string>

#include "platform/render/Color.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace Orvane {
class UILayers;
}

namespace Orvane::Reader {

class ReadPageOverlayOptions;

// The reader's settings button: creates the settings panel on its first click and fades it in
// and out; a click during a fade turns it around from where it stands.
class ReadPageOverlayDropdown : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;

    // Template settings.
    void SetButton(Platform::Button* button) { _button = button; }
    void SetOptionsTemplate(std::string path) { _optionsTemplate = std::move(path); }
    void SetOptionsTargetPosition(Platform::RectTransform* target) { _optionsTargetPosition = target; }
    void SetStateColors(Platform::Color inactiveStateColor, Platform::Color activeStateColor);
    void SetTransitionDuration(float seconds) { _transitionDuration = seconds; }
    void SetUiLayers(UILayers* uiLayers) { _uiLayers = uiLayers; }

    // Raised with true when the panel starts opening, false when it starts closing.
    Platform::Event<bool>& OnStateChanged() { return _onStateChanged; }
    // With the fade, when the panel is open or opening.
    void CloseOptions();
    // Deactivates the panel at once and nothing else; for a reader screen that closes.
    void CloseOptionsImmediately();

    bool IsActive() const { return _isActive; }
    ReadPageOverlayOptions* Options() const { return _optionsInstance.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnClick();
    void Toggle();
    void Recolor();

    Platform::Button* _button = nullptr;
    std::string _optionsTemplate;
    Platform::RectTransform* _optionsTargetPosition = nullptr;
    Platform::Color _inactiveStateColor{1, 1, 1, 1};
    Platform::Color _activeStateColor{1, 1, 1, 1};
    float _transitionDuration = 0.3f;
    Platform::Container* _instantiator = nullptr;
    UILayers* _uiLayers = nullptr;
    bool _isActive = false;
    Platform::WeakRef<ReadPageOverlayOptions> _optionsInstance;
    Platform::CanvasGroup* _optionsCanvasGroup = nullptr;
    Platform::Tween _visibilityTweener;
    Platform::Event<bool> _onStateChanged;
    Platform::Subscription _click;
    Platform::Subscription _backgroundClick;
    Platform::Subscription _requestClose;
};

} // namespace Orvane::Reader
