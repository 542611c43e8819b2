/*
 * Sets the cover's opacity for the button's normal and pressed looks whenever the card's state
 * event fires, listening only between OnEnable and OnDisable.
 */
#include "src/series/cards/ItemCardEpisodeComic.h"

#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::Series {

void ItemCardEpisodeComic::OnEnable()
{
    _stateChanged = OnStateChaged().Subscribe([this](ItemCardEpisodeComicState state) { OnOwnStateChanged(state); });
}

void ItemCardEpisodeComic::OnDisable()
{
    _stateChanged.Reset();
}

void ItemCardEpisodeComic::OnOwnStateChanged(ItemCardEpisodeComicState state)
{
    if (!_parts.button || !_coverCanvasGroup)
        return;
    const bool dimmed = state == ItemCardEpisodeComicState::Completed || state == ItemCardEpisodeComicState::Closed;
    _parts.button->SetAlphaForState(_coverCanvasGroup, dimmed ? 0.5f : 1.0f, UI::MultigraphicState::Normal);
    // A dimmed cover goes from 0.5 to 0.3 while held and a bright one from 1.0 to 0.5, so a press
    // shows in both cases.
    _parts.button->SetAlphaForState(_coverCanvasGroup, dimmed ? 0.3f : 0.5f, UI::MultigraphicState::Pressed);
}

} // namespace Orvane::Series
