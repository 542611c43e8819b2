/*
 * Adds button handling and a background fade to BaseScreen. OnEnable subscribes to whichever
 * buttons are set by then and OnDisable drops both subscriptions, so a button assigned while the
 * popup is enabled isn't heard until the next enable. Back goes through CloseScreen for this popup
 * alone, while close hands the work to the screen manager.
 */
#include "src/screens/PopupScreen.h"

#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "src/screens/IScreenManager.h"

namespace Orvane {

void PopupScreen::OnEnable()
{
    BaseScreen::OnEnable();
    if (_closeButton)
        _closeClick = _closeButton->onClick.Subscribe([this] { OnCloseButtonPressed(); });
    if (_backButton)
        _backClick = _backButton->onClick.Subscribe([this] { OnBackButtonPressed(); });
}

void PopupScreen::OnDisable()
{
    _closeClick.Reset();
    _backClick.Reset();
    BaseScreen::OnDisable();
}

void PopupScreen::OnActivated()
{
    // Runs before the popup is pushed, so the top is the screen below it.
    if (_backButton && _screenManager)
        _backButton->GetNode().SetActive(_screenManager->IsTopScreenPopup());
}

Platform::Tween PopupScreen::StartShowAnimation(bool fullAnimationTime)
{
    Platform::Tween tween = BaseScreen::StartShowAnimation(fullAnimationTime);
    if (_popupBackground) {
        // Ends a hide fade that may still be running, so that two tweens don't pull the alpha in
        // opposite directions.
        Platform::Tweens::Kill(_popupBackground);
        _popupBackground->SetAlpha(0.0f);
        Platform::TweenBindings::FadeTo(*_popupBackground, 1.0f, FadeTime)
            .SetEase(fullAnimationTime ? Platform::Ease::Linear : Platform::Ease::OutQuint)
            .SetLink(GetNode())
            .SetId(AdditionalShowAnimationTweenersId());
    }
    // The background fade isn't part of the returned tween, so waiting for that tween doesn't wait
    // for the background.
    return tween;
}

Platform::Tween PopupScreen::StartHideAnimation()
{
    if (_popupBackground) {
        Platform::Tweens::Kill(_popupBackground);
        // Starts from the current alpha, so hiding a half-shown popup causes no jump.
        Platform::TweenBindings::FadeTo(*_popupBackground, 0.0f, FadeTime / 2)
            .SetEase(Platform::Ease::InQuint)
            .SetLink(GetNode());
    }
    return BaseScreen::StartHideAnimation();
}

void PopupScreen::OnBackButtonPressed()
{
    // Over a plain screen OnActivated hides the back button; a usable close button then still lets
    // back close the popup.
    const bool backUsable = _backButton && _backButton->IsActiveAndEnabled();
    const bool closeUsable = _closeButton && _closeButton->IsActiveAndEnabled();
    if (backUsable || closeUsable)
        CloseScreen(false);
}

void PopupScreen::OnCloseButtonPressed()
{
    if (_screenManager)
        _screenManager->CloseTopPopups();
}

} // namespace Orvane
