/*
 * Drives the opacity of a show's picture through one canvas group. Sprite changes fade the picture
 * in or blank it, and the preview flag fades it out and back. Each of these kills the running
 * tween first, so that two never compete for the same alpha.
 */
#include "src/series/cards/ContentCategoryTagShowView.h"

#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Series {

void ContentCategoryTagShowView::Awake()
{
    if (_image)
        _spriteChanged = _image->OnSpriteChanged().Subscribe(
            [this](std::shared_ptr<Platform::Sprite> sprite) { OnSpriteChanged(sprite); });
}

void ContentCategoryTagShowView::OnDestroy()
{
    _spriteChanged.Reset();
    if (_canvasGroup)
        Platform::Tweens::Kill(_canvasGroup);
}

void ContentCategoryTagShowView::OnPreviewPlayingChanged(bool playing)
{
    if (GetNode().ActiveInHierarchy())
        Fade(playing ? 0.0f : 1.0f);
}

void ContentCategoryTagShowView::OnSpriteChanged(const std::shared_ptr<Platform::Sprite>& sprite)
{
    if (!_canvasGroup)
        return;
    // A lost sprite is hidden at once, since there is no picture left to fade.
    if (!sprite) {
        Platform::Tweens::Kill(_canvasGroup);
        _canvasGroup->SetAlpha(0.0f);
        return;
    }
    Fade(1.0f);
}

void ContentCategoryTagShowView::Fade(float alpha)
{
    if (!_canvasGroup)
        return;
    Platform::Tweens::Kill(_canvasGroup);
    Platform::TweenBindings::FadeTo(*_canvasGroup, alpha, _fadeDuration);
}

} // namespace Orvane::Series
