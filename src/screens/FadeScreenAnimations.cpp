/*
 * Fades a screen by tweening the alpha of its canvas group; Init must have set the screen first.
 */
#include "src/screens/FadeScreenAnimations.h"

#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "src/screens/BaseScreen.h"

namespace Orvane {

Platform::Tween FadeScreenAnimations::ShowAnimation(bool fullAnimationTime)
{
    Platform::CanvasGroup& group = *_screen->CanvasGroup();
    // An unfinished fade on the same group would otherwise go on changing the alpha against the
    // new one.
    Platform::Tweens::Kill(&group);
    group.SetAlpha(0.0f);
    const float duration = fullAnimationTime ? BaseScreen::FadeTime : BaseScreen::FadeTime / 2;
    // Both forms end after FadeTime; the short one waits for as long as a hide takes.
    const float delay = fullAnimationTime ? 0.0f : BaseScreen::FadeTime / 2;
    return Platform::TweenBindings::FadeTo(group, 1.0f, duration)
        .SetDelay(delay)
        .SetEase(Platform::Ease::Linear)
        .SetLink(_screen->GetNode());
}

Platform::Tween FadeScreenAnimations::HideAnimation()
{
    Platform::CanvasGroup& group = *_screen->CanvasGroup();
    // The alpha is not reset here, so a show cut off at 0.4 fades out from 0.4 without a jump.
    Platform::Tweens::Kill(&group);
    return Platform::TweenBindings::FadeTo(group, 0.0f, BaseScreen::FadeTime / 2)
        .SetEase(Platform::Ease::Linear)
        .SetLink(_screen->GetNode());
}

} // namespace Orvane
