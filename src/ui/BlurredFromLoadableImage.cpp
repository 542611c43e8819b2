/*
 * Keeps an image showing the blurred copy of another image's current sprite. Follow subscribes to
 * sprite changes and applies the current sprite at once; each change then passes through Apply,
 * which swaps the copy, sets the aspect ratio and fades the group.
 */
#include "src/ui/BlurredFromLoadableImage.h"

#include "platform/di/Container.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "src/ui/BlurredSpritesManager.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::UI {

void BlurredFromLoadableImage::Inject(Platform::Container& container)
{
    Construct(container.Resolve<BlurredSpritesManager>());
}

void BlurredFromLoadableImage::Follow(LoadableImage& loadableImage)
{
    _loadableImage = &loadableImage;
    _spriteChanged = loadableImage.OnSpriteChanged().Subscribe(
        [this](const std::shared_ptr<Platform::Sprite>& sprite) { Apply(sprite); });
    Apply(loadableImage.Sprite());
}

void BlurredFromLoadableImage::Apply(const std::shared_ptr<Platform::Sprite>& sprite)
{
    if (!_image || !_blurredSpritesManager)
        return;
    // A sprite on the image stands for a copy held under this link, so it is given up before the
    // next is requested.
    if (_image->GetSprite())
        _blurredSpritesManager->ReleaseByLink(this);
    if (!sprite) {
        _image->SetSprite(nullptr);
    } else {
        _image->SetSprite(_isBlurByConfig
                              ? _blurredSpritesManager->GetBlurredSprite(sprite, this, _blurConfigId)
                              : _blurredSpritesManager->GetBlurredSprite(sprite, this, _sizeDivisor, _samples));
    }
    const std::shared_ptr<Platform::Sprite>& shown = _image->GetSprite();
    // Uses the rounded size of the copy: 1920 x 1080 with divisor 16 becomes 120 x 68, a ratio of
    // about 1.765. The height test avoids dividing by zero.
    if (_aspectRatioFitter && shown && shown->GetRect().height > 0)
        _aspectRatioFitter->SetAspectRatio(shown->GetRect().width / shown->GetRect().height);
    if (_canvasGroup) {
        // Stops a running fade, which would otherwise go on changing the alpha set here.
        Platform::Tweens::Kill(_canvasGroup);
        if (!shown)
            _canvasGroup->SetAlpha(0.0f);
        else
            Platform::TweenBindings::FadeTo(*_canvasGroup, 1.0f, _fadeTime);
    }
}

void BlurredFromLoadableImage::OnDestroy()
{
    // The callback captures this, so it must not outlive the component.
    _spriteChanged.Reset();
    if (_blurredSpritesManager && _image && _image->GetSprite())
        _blurredSpritesManager->ReleaseByLink(this);
}

} // namespace Orvane::UI
