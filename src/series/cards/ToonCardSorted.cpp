/*
 * Switches the catalogue cell's optional blocks by sort order: the likes toggle for Likes, the
 * view count for Views and the tags for the other orders.
 */
#include "src/series/cards/ToonCardSorted.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/core/util/NumbersDisplayExtensions.h"
#include "src/series/likes/LikesFavoritesCounter.h"
#include "src/series/likes/LikesFavoritesToggleBase.h"

namespace Orvane::Series {

void ToonCardSorted::UpdateSorting(Sorting sorting)
{
    _sorting = sorting;
    // Reapplies visibility at once with the order just stored, so it must follow the assignment.
    UpdateInfoElementsView(true);
}

void ToonCardSorted::UpdateInfoElementsView(bool)
{
    if (_parts.likesToggle)
        _parts.likesToggle->GetNode().SetActive(_sorting == Sorting::Likes);
    if (_tagsContainer)
        _tagsContainer->SetActive(_sorting != Sorting::Views && _sorting != Sorting::Likes);
    if (_viewsContainer && _toon) {
        _viewsContainer->SetActive(_sorting == Sorting::Views);
        if (_viewsCounter)
            _viewsCounter->SetEnabled(_sorting != Sorting::Views);
        // Filled in every order, so the count is already current when the block appears.
        if (_viewsText)
            _viewsText->SetText(Extensions::NumbersDisplayExtensions::To1kString(_toon->viewsCount));
    }
}

} // namespace Orvane::Series
