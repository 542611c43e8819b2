/*
 * Sets a canvas group to full alpha at once or tweens it to zero, killing the group's earlier
 * tweens first.
 */
#include "src/ui/widgets/CanvasGroupFader.h"

#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"

namespace Orvane::UI {

void CanvasGroupFader::FadeInImmediately()
{
    if (!_canvasGroup)
        return;
    Platform::Tweens::Kill(_canvasGroup);
    _canvasGroup->SetAlpha(1.0f);
    if (!GetNode().ActiveSelf())
        GetNode().SetActive(true);
}

void CanvasGroupFader::FadeOut()
{
    if (!_canvasGroup)
        return;
    Platform::Tweens::Kill(_canvasGroup);
    // The disable flag is read when the fade completes, so a change made during the fade still
    // counts.
    Platform::TweenBindings::FadeTo(*_canvasGroup, 0.0f, _fadeDuration).SetLink(GetNode()).OnComplete([this] {
        if (GetNode().ActiveSelf() && _isNeedDisableObject)
            GetNode().SetActive(false);
    });
}

} // namespace Orvane::UI
