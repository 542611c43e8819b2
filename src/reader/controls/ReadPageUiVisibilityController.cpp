/*
 * Keeps one shown-or-hidden state for the bars and moves the canvas group to match it. Clicks and
 * drags reach Toggle, which fades and raises the events, while Awake and title updates go to
 * HideImmediately, which sets the end state with no fade. Input subscriptions last from OnEnable
 * to OnDisable; the title subscription lasts until OnDestroy.
 */
#include "src/reader/controls/ReadPageUiVisibilityController.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/tween/TweenBindings.h"
#include "platform/ui/CanvasGroup.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/settings/ReadPageOverlayDropdown.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/helpers/PointerClickHelper.h"

namespace Orvane::Reader {

void ReadPageUiVisibilityController::Inject(Platform::Container& container)
{
    Construct(container.Resolve<ToonResourceWrapper>());
}

void ReadPageUiVisibilityController::Awake()
{
    if (!_isUiVisible)
        HideImmediately();
    if (_toonResourceWrapper)
        _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { HideImmediately(); });
}

void ReadPageUiVisibilityController::OnEnable()
{
    if (_scrollRect) {
        _beginDrag = _scrollRect->OnBeginDragEvent.Subscribe([this](Platform::PointerEventData&) { OnBeginDrag(); });
        _endDrag = _scrollRect->OnEndDragEvent.Subscribe([this](Platform::PointerEventData&) { _dragStarted = false; });
    }
    if (_pointerClickHelper)
        _click = _pointerClickHelper->OnPointerClick().Subscribe([this] { OnClick(); });
    if (_overlayClickHelper)
        _overlayClick = _overlayClickHelper->OnPointerClick().Subscribe([this] { OnClick(); });
}

void ReadPageUiVisibilityController::OnDisable()
{
    _beginDrag.Reset();
    _endDrag.Reset();
    _click.Reset();
    _overlayClick.Reset();
}

void ReadPageUiVisibilityController::OnDestroy()
{
    _toonResourceUpdated.Reset();
    _visibilityToggleTween.Kill();
}

void ReadPageUiVisibilityController::HideImmediately()
{
    // A running fade-in would otherwise go on raising the alpha after it is set to 0.
    _visibilityToggleTween.Kill();
    _isUiVisible = false;
    if (_targetCanvasGroup) {
        _targetCanvasGroup->SetAlpha(0.0f);
        _targetCanvasGroup->GetNode().SetActive(false);
    }
}

void ReadPageUiVisibilityController::OnClick()
{
    // Until the drag ends, a click must not bring back the bars that the drag has just hidden.
    if (!_dragStarted)
        Toggle();
}

void ReadPageUiVisibilityController::OnBeginDrag()
{
    _dragStarted = true;
    if (_isUiVisible)
        Toggle();
}

void ReadPageUiVisibilityController::Toggle()
{
    _isUiVisible = !_isUiVisible;
    _visibilityToggleTween.Kill();
    if (_settingsOverlayDropdown)
        _settingsOverlayDropdown->CloseOptions();
    // A fade-in needs the node active from its first step; a fade-out switches it off only on
    // completion.
    if (_targetCanvasGroup && _isUiVisible)
        _targetCanvasGroup->GetNode().SetActive(true);
    const bool visible = _isUiVisible;
    // The state is already flipped here, so a listener that calls IsUiVisible gets the same value
    // as the event's argument.
    _onUiVisibilityChangeStarted.Invoke(visible);
    // Without a canvas group there is nothing to fade, so both events come back to back.
    if (!_targetCanvasGroup) {
        _onUiVisibilityChangeFinished.Invoke(visible);
        return;
    }
    _visibilityToggleTween =
        Platform::TweenBindings::FadeTo(*_targetCanvasGroup, visible ? 1.0f : 0.0f, _visibilityToggleDurationSeconds);
    _visibilityToggleTween.OnComplete([this, visible] {
        if (!visible)
            _targetCanvasGroup->GetNode().SetActive(false);
        _onUiVisibilityChangeFinished.Invoke(visible);
    });
}

} // namespace Orvane::Reader
