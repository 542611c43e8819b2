/*
 * Adds the audio parts to the common refresh, which runs first so that the values set here come
 * last. A closed episode dims the info group, and one flag drives both slider and separator.
 */
#include "src/series/cards/ItemCardEpisodeAudioStateHandler.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"

namespace Orvane::Series {

void ItemCardEpisodeAudioStateHandler::Refresh()
{
    ItemCardEpisodeStateHandlerBase::Refresh();
    if (_infoCanvasGroup)
        _infoCanvasGroup->SetAlpha(_currentState == ItemCardEpisodeComicState::Closed ? DimmedAlpha : 1.0f);
    const bool slider = IsSliderShownOverPlaceholders(_loadablePlaceholders);
    Show(_parts.progressSlider, slider);
    Show(_descriptionSeparator, slider);
}

} // namespace Orvane::Series
