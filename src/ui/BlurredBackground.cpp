/*
 * Puts a blurred copy of a background sprite on an image and passes the background's transform to
 * the matcher. Setup and injection must come before Start, which runs UpdateBlur; without them the
 * update returns early. Nothing here watches the source, so a changed background shows after
 * UpdateBlur is called again.
 */
#include "src/ui/BlurredBackground.h"

#include "platform/di/Container.h"
#include "platform/ui/Image.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/BlurredBackgroundSource.h"
#include "src/ui/BlurredSpritesManager.h"
#include "src/ui/MatchBackgroundSprite.h"

namespace Orvane::UI {

void BlurredBackground::Inject(Platform::Container& container)
{
    Construct(container.Resolve<BlurredSpritesManager>());
}

void BlurredBackground::Setup(Platform::Image& image, MatchBackgroundSprite& match,
                              Platform::Image* optionalSourceImage, std::string blurConfigId)
{
    _image = &image;
    _matchBackgroundSprite = &match;
    _optionalSourceImage = optionalSourceImage;
    _blurConfigId = std::move(blurConfigId);
}

void BlurredBackground::UpdateBlur()
{
    if (!_image || !_matchBackgroundSprite || !_blurredSpritesManager)
        return;
    // Letting go first keeps this link to one copy at a time. If no other link holds the old copy
    // it is destroyed, so even an unchanged source is then rendered again.
    _blurredSpritesManager->ReleaseByLink(this);
    // A given image wins even if its sprite is null; the enabled sources are then not consulted.
    if (_optionalSourceImage) {
        _matchBackgroundSprite->SetBackground(&_optionalSourceImage->Transform());
        _image->SetSprite(
            _blurredSpritesManager->GetBlurredSprite(_optionalSourceImage->GetSprite(), this, _blurConfigId));
    } else if (BlurredBackgroundSource::HasSource()) {
        _matchBackgroundSprite->SetBackground(BlurredBackgroundSource::TopTransform());
        _image->SetSprite(
            _blurredSpritesManager->GetBlurredSprite(BlurredBackgroundSource::TopSprite(), this, _blurConfigId));
    } else {
        _image->SetColor(Platform::Color(0.0f, 0.0f, 0.0f, 0.0f));
        Vessik::LogError("Blurred background source not found", Vessik::DefaultLogChannel);
    }
}

void BlurredBackground::OnDestroy()
{
    if (_blurredSpritesManager)
        _blurredSpritesManager->ReleaseByLink(this);
}

} // namespace Orvane::UI
