/*
 * Makes a loaded cover fill its whole parent without distortion, whatever the picture's own
 * proportions.
 */
#include "src/series/cards/CardCover.h"

#include "platform/render/Sprite.h"
#include "platform/ui/AspectRatioFitter.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Series {

void CardCover::EnvelopeParent(const UI::LoadableImage& cover, Platform::AspectRatioFitter* fitter)
{
    const auto sprite = cover.Sprite();
    // A height of zero would make the division below meaningless, so the fitter keeps its
    // settings.
    if (!fitter || !sprite || sprite->GetRect().height <= 0)
        return;
    fitter->SetAspectMode(Platform::AspectRatioFitter::AspectMode::EnvelopeParent);
    fitter->SetAspectRatio(sprite->GetRect().width / sprite->GetRect().height);
}

} // namespace Orvane::Series
