/*
 * Adds the cover's opacity to the base refresh: DimmedAlpha in Completed or Closed, full in the
 * other states, and no change when no cover group was set.
 */
#include "src/series/cards/ItemCardEpisodeComicStateHandler.h"

#include "platform/ui/CanvasGroup.h"

namespace Orvane::Series {

void ItemCardEpisodeComicStateHandler::Refresh()
{
    ItemCardEpisodeStateHandlerBase::Refresh();
    if (!_coverCanvasGroup)
        return;
    const bool dimmed =
        _currentState == ItemCardEpisodeComicState::Completed || _currentState == ItemCardEpisodeComicState::Closed;
    _coverCanvasGroup->SetAlpha(dimmed ? DimmedAlpha : 1.0f);
}

} // namespace Orvane::Series
