/*
 * Refines the base refresh for novels and swaps in unlock texts that are looked up without a
 * price.
 */
#include "src/series/cards/ItemCardEpisodeNovelStateHandler.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"

namespace Orvane::Series {

void ItemCardEpisodeNovelStateHandler::Refresh()
{
    ItemCardEpisodeStateHandlerBase::Refresh();
    if (_infoCanvasGroup)
        _infoCanvasGroup->SetAlpha(_currentState == ItemCardEpisodeComicState::Closed ? DimmedAlpha : 1.0f);
    // Must follow the base call, which shows the slider by state alone; here visible placeholders
    // hide it even in InProgress.
    Show(_parts.progressSlider, IsSliderShownOverPlaceholders(_loadablePlaceholders));
}

// The base still picks which text applies; this only leaves out the price argument.
std::string ItemCardEpisodeNovelStateHandler::GetPayUnlockButtonText() const
{
    return Localize(_keys.unlockPayUnlockButtonTextLocKey);
}

std::string ItemCardEpisodeNovelStateHandler::GetPriceUnlockButtonText() const
{
    return Localize(_keys.unlockPriceUnlockButtonTextLocKey);
}

std::string ItemCardEpisodeNovelStateHandler::GetAdUnlockButtonText() const
{
    return Localize(std::string(AdUnlockKey));
}

} // namespace Orvane::Series
