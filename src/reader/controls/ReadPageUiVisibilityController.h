/*
 * Holds the bars' visibility, the input sources that change it and the two events that announce a
 * toggle. Awake puts the canvas group in its starting state, OnEnable connects the input, and each
 * toggle raises the started event at once and the finished event when its fade completes.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class CanvasGroup;
}
namespace Orvane::UI {
class CustomScrollRect;
class PointerClickHelper;
} // namespace Orvane::UI

namespace Orvane::Reader {

class ReadPageOverlayDropdown;
class ToonResourceWrapper;

// The reader's top and bottom bars: a tap on the reading area or the overlay shows or hides
// them with a fade, any drag of the list hides them, and every (re)load of the title hides them
// at once.
class ReadPageUiVisibilityController : public Platform::Component {
public:
    // Template settings.
    void SetParts(UI::CustomScrollRect* scrollRect, UI::PointerClickHelper* pointerClickHelper,
                  Platform::CanvasGroup* targetCanvasGroup, ReadPageOverlayDropdown* settingsOverlayDropdown,
                  UI::PointerClickHelper* overlayClickHelper)
    {
        _scrollRect = scrollRect;
        _pointerClickHelper = pointerClickHelper;
        _targetCanvasGroup = targetCanvasGroup;
        _settingsOverlayDropdown = settingsOverlayDropdown;
        _overlayClickHelper = overlayClickHelper;
    }
    // Every fade is given this full duration, also one that replaces a fade stopped halfway.
    void SetVisibilityToggleDurationSeconds(float seconds) { _visibilityToggleDurationSeconds = seconds; }

    void Inject(Platform::Container& container) override;
    void Construct(ToonResourceWrapper& toonResourceWrapper) { _toonResourceWrapper = &toonResourceWrapper; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Tells the target state, not the drawn one: it turns false as a fade-out starts, while the
    // bars are still on screen.
    bool IsUiVisible() const { return _isUiVisible; }
    Platform::Event<bool>& OnUiVisibilityChangeStarted() { return _onUiVisibilityChangeStarted; }
    Platform::Event<bool>& OnUiVisibilityChangeFinished() { return _onUiVisibilityChangeFinished; }

private:
    void HideImmediately();
    void OnClick();
    void OnBeginDrag();
    void Toggle();

    // SetParts has to come before OnEnable, which subscribes only to the parts that are set by
    // then.
    UI::CustomScrollRect* _scrollRect = nullptr;
    UI::PointerClickHelper* _pointerClickHelper = nullptr;
    Platform::CanvasGroup* _targetCanvasGroup = nullptr;
    ReadPageOverlayDropdown* _settingsOverlayDropdown = nullptr;
    UI::PointerClickHelper* _overlayClickHelper = nullptr;
    float _visibilityToggleDurationSeconds = 0.3f;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    // True from the begin-drag to the end-drag event; OnClick ignores clicks while it is set.
    bool _dragStarted = false;
    Platform::Tween _visibilityToggleTween;
    // False at the start, so Awake hides the group whatever state its template left it in.
    bool _isUiVisible = false;
    Platform::Event<bool> _onUiVisibilityChangeStarted;
    Platform::Event<bool> _onUiVisibilityChangeFinished;

    Platform::Subscription _toonResourceUpdated;
    Platform::Subscription _beginDrag;
    Platform::Subscription _endDrag;
    Platform::Subscription _click;
    Platform::Subscription _overlayClick;
};

} // namespace Orvane::Reader
