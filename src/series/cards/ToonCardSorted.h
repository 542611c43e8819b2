#pragma once

#include "src/series/cards/ToonCard.h"

namespace Orvane::Series {

class LikesFavoritesCounter;

// A catalogue grid cell: what it shows beside the cover follows the grid's sort order.
class ToonCardSorted final : public ToonCard<> {
public:
    // The catalogue's sort orders, by the index of its sort selector.
    enum class Sorting { Title = 0, Views = 1, Likes = 2, Updates = 3 };

    // Template settings.
    void SetSortedParts(Platform::Node* tagsContainer, Platform::Node* viewsContainer, Platform::Text* viewsText,
                        LikesFavoritesCounter* viewsCounter)
    {
        _tagsContainer = tagsContainer;
        _viewsContainer = viewsContainer;
        _viewsText = viewsText;
        _viewsCounter = viewsCounter;
    }

    void UpdateSorting(Sorting sorting);
    Sorting GetSorting() const { return _sorting; }

protected:
    // The sort order alone decides; the argument is not read.
    void UpdateInfoElementsView(bool isEnable) override;

private:
    Platform::Node* _tagsContainer = nullptr;
    Platform::Node* _viewsContainer = nullptr;
    Platform::Text* _viewsText = nullptr;
    LikesFavoritesCounter* _viewsCounter = nullptr;
    Sorting _sorting = Sorting::Title;
};

} // namespace Orvane::Series
