/*
 * Takes a screen from its set-up by the stack through showing and hiding to its destruction. Init
 * has to run first, because the later steps use the canvas group and the animations it sets
 * without checking them. Input is switched off when a show animation starts and comes back in the
 * completion step, so each path through Show must reach that step.
 */
#include "src/screens/BaseScreen.h"

#include "platform/tween/Tweens.h"
#include "src/screens/FadeScreenAnimations.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/ScreenAnimationsBehaviour.h"

namespace Orvane {

BaseScreen::BaseScreen() = default;

void BaseScreen::Init(std::string id, IScreenManager& screenManager)
{
    _screenManager = &screenManager;
    // Holds the manager by reference, so the manager has to outlive the screen.
    _closeThroughStack = [this, &screenManager](bool closeInstantly) {
        screenManager.CloseScreen(*this, closeInstantly, true);
    };
    _id = std::move(id);
    _canvasGroup = GetNode().GetComponent<Platform::CanvasGroup>();
    if (!_canvasGroup)
        _canvasGroup = &GetNode().AddComponent<Platform::CanvasGroup>();
    // Read once, so an override set after Init has no effect.
    if (_screenAnimationsOverride) {
        _screenAnimations = _screenAnimationsOverride;
    } else {
        _defaultAnimations = std::make_unique<FadeScreenAnimations>();
        _screenAnimations = _defaultAnimations.get();
    }
    _screenAnimations->Init(*this);
}

void BaseScreen::Activate(bool showInstantly, bool fullAnimationTime)
{
    // Not through SetIsFullscreenOpaque: the stack walks its screens right after activation.
    _isFullscreenOpaqueValue = showInstantly && IsFullscreenOpaqueWhenFadedIn();
    Show(showInstantly, fullAnimationTime);
    OnActivated();
    OnScreenFocusEnter();
}

void BaseScreen::Show(bool instantly, bool fullAnimationTime)
{
    Platform::Tween tween = StartShowAnimation(fullAnimationTime);
    // No running tween means no completion callback, so the step is called directly; otherwise
    // input would stay off.
    if (!tween.IsActive()) {
        OnShowAnimationComplete();
    } else {
        // Attached before Complete, so that an instant show runs it too.
        tween.OnComplete([this] { OnShowAnimationComplete(); });
        if (instantly)
            tween.Complete();
    }
    if (instantly)
        Platform::Tweens::Complete(AdditionalShowAnimationTweenersId());
}

Platform::Task<> BaseScreen::HideScreenAsync()
{
    Platform::Tween tween = StartHideAnimation();
    if (!tween.IsActive())
        return Platform::Task<>::CompletedTask();
    Platform::TaskCompletionSource<> done;
    tween.OnComplete([done]() mutable { done.TrySetResult(); });
    return done.GetTask();
}

void BaseScreen::ShowScreenImmediately()
{
    _canvasGroup->SetAlpha(1.0f);
    SetInputEnabled(true);
}

bool BaseScreen::TryCloseScreenIfOpened()
{
    // False before Init as well as after the stack has let the screen go.
    if (!_screenManager || !_screenManager->HasScreen(*this))
        return false;
    CloseScreen(false);
    return true;
}

void BaseScreen::SetIsFullscreenOpaque(bool value)
{
    // An unchanged value returns early, so the stack is told only of real changes.
    if (_isFullscreenOpaqueValue == value)
        return;
    _isFullscreenOpaqueValue = value;
    if (_screenManager)
        _screenManager->FullscreenOpaqueChanged();
}

void BaseScreen::SetInputEnabled(bool enabled)
{
    _canvasGroup->SetInteractable(enabled);
    _canvasGroup->SetBlocksRaycasts(enabled);
}

void BaseScreen::DestroyScreen()
{
    // Set before the node is destroyed, as the source is a member of this component.
    _onCloseSource.TrySetResult(true);
    // Textures are shared and go with their last user, so nothing else needs releasing.
    GetNode().Destroy();
}

} // namespace Orvane
