/*
 * Turns a panel's selection value into its opacity: 0 gives minAlpha and 1 full opacity, so with a
 * minimum of 0.5 a half-selected cover gets 0.75.
 */
#include "src/series/page/ComicPreviewEpisodeInfiniteCarouselPanel.h"

#include <algorithm>

#include "platform/ui/CanvasGroup.h"

namespace Orvane::Series {

void ComicPreviewEpisodeInfiniteCarouselPanel::SetSelected(float value)
{
    if (_parts.canvasGroup)
        _parts.canvasGroup->SetAlpha(_parts.minAlpha + std::clamp(value, 0.0f, 1.0f) * (1.0f - _parts.minAlpha));
}

} // namespace Orvane::Series
