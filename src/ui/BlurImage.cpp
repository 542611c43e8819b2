/*
 * Chooses between the plain sprite and a shared blurred copy and puts the choice on the image. A
 * changed sprite or blur flag goes through Apply, as does Start, so values set earlier take effect
 * then.
 */
#include "src/ui/BlurImage.h"

#include "platform/di/Container.h"
#include "platform/ui/Image.h"
#include "src/ui/BlurredSpritesManager.h"

namespace Orvane::UI {

void BlurImage::Inject(Platform::Container& container)
{
    Construct(container.Resolve<BlurredSpritesManager>());
}

void BlurImage::SetSourceSprite(std::shared_ptr<Platform::Sprite> sprite)
{
    // Compares pointers, not pixels, so setting the same sprite object again asks for no new copy.
    if (sprite == _sourceSprite)
        return;
    _sourceSprite = std::move(sprite);
    Apply();
}

void BlurImage::SetIsBlurred(bool blurred)
{
    if (blurred == _isBlurred)
        return;
    _isBlurred = blurred;
    Apply();
}

void BlurImage::Start()
{
    Apply();
}

void BlurImage::OnDestroy()
{
    // The link must be the same pointer that Apply passed with its requests.
    if (_blurredSpritesManager)
        _blurredSpritesManager->ReleaseByLink(this);
}

void BlurImage::Apply()
{
    if (!_image || !_blurredSpritesManager)
        return;
    if (!_isBlurred) {
        _image->SetSprite(_sourceSprite);
        return;
    }
    _image->SetSprite(_isBlurByConfig
                          ? _blurredSpritesManager->GetBlurredSprite(_sourceSprite, this, _blurConfigId)
                          : _blurredSpritesManager->GetBlurredSprite(_sourceSprite, this, _sizeDivisor, _samples));
}

} // namespace Orvane::UI
