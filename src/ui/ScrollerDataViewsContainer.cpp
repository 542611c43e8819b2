/*
 * Places the cards of one list row by anchors that are fractions of the row, with zero offsets.
 * Init stores the settings and works out the fractions; AddDataView then gives each card the next
 * slot, its index in dataViews being its position. When the row's dimensions change, the fractions
 * are worked out again and every held card is placed anew. Init belongs before AddDataView,
 * because it does not move cards already added.
 */
#include "src/ui/ScrollerDataViewsContainer.h"

#include "platform/scene/RectTransform.h"

namespace Orvane::UI {

void ScrollerDataViewsContainer::Init(Platform::RecyclingScroller* scroller, float spacing,
                                      const Platform::RectOffset& padding, int dataViewsCount)
{
    _scroller = scroller != nullptr ? scroller->WeakAs<Platform::RecyclingScroller>()
                                    : Platform::WeakRef<Platform::RecyclingScroller>();
    _spacing = spacing;
    _padding = padding;
    // At least 1, since the count divides the cell size below.
    _dataViewsCount = dataViewsCount < 1 ? 1 : dataViewsCount;
    CalculateRelativeSizes();
}

void ScrollerDataViewsContainer::AddDataView(ScrollerDataView<>& dataView)
{
    // The vector holds bare pointers that a later resize dereferences, so a card has to outlive
    // its entry here.
    dataViews.push_back(&dataView);
    SetElementPosition(dataView, static_cast<int>(dataViews.size()) - 1);
}

void ScrollerDataViewsContainer::OnRectTransformDimensionsChange()
{
    CalculateRelativeSizes();
    for (std::size_t i = 0; i < dataViews.size(); ++i)
        SetElementPosition(*dataViews[i], static_cast<int>(i));
}

bool ScrollerDataViewsContainer::IsVertical() const
{
    const Platform::RecyclingScroller* scroller = _scroller.Get();
    return scroller == nullptr || scroller->Direction() == Platform::RecyclingScroller::ScrollDirection::Vertical;
}

void ScrollerDataViewsContainer::CalculateRelativeSizes()
{
    const float n = static_cast<float>(_dataViewsCount);
    _relativePaddingStart = 0.0f;
    _relativeGapSize = 0.0f;
    // Equal shares without padding or gaps, kept whenever the scroller is gone, not yet awake or
    // has no positive length to divide.
    _relativeCellSize = 1.0f / n;
    Platform::RecyclingScroller* scroller = _scroller.Get();
    if (scroller == nullptr || !scroller->IsAwake())
        return;
    const bool vertical = IsVertical();
    const Platform::RectOffset& scrollerPadding = scroller->Padding();
    const Platform::Rect content = scroller->Container().GetRect();
    const float l =
        vertical ? content.width - scrollerPadding.Horizontal() : content.height - scrollerPadding.Vertical();
    const float i = l - (vertical ? _padding.Horizontal() : _padding.Vertical());
    // Written as a negation so that a NaN length returns here too.
    if (!(l > 0.0f && i > 0.0f))
        return;
    _relativeGapSize = _spacing / i;
    _relativePaddingStart = (vertical ? _padding.left : _padding.top) / l;
    // With l = i = 1000, spacing 20 and three cards, the gap is 0.02 and a cell (1 - 0.04) / 3 =
    // 0.32, so cards start at 0, 0.34 and 0.68 and the last ends at 1.
    _relativeCellSize = (i / l - _relativeGapSize * (n - 1.0f)) / n;
}

void ScrollerDataViewsContainer::SetElementPosition(ScrollerDataView<>& dataView, int index) const
{
    const float s = _relativePaddingStart + (_relativeCellSize + _relativeGapSize) * static_cast<float>(index);
    const float e = s + _relativeCellSize;
    const Platform::Rect row = Transform().GetRect();
    Platform::RectTransform& rect = dataView.Transform();
    if (IsVertical()) {
        const float minY = row.height != 0.0f ? _padding.top / row.height : 0.0f;
        const float maxY = row.height != 0.0f ? 1.0f - _padding.bottom / row.height : 1.0f;
        rect.SetAnchorMin({s, minY});
        rect.SetAnchorMax({e, maxY});
    } else {
        const float minX = row.width != 0.0f ? _padding.left / row.width : 0.0f;
        const float maxX = row.width != 0.0f ? 1.0f - _padding.right / row.width : 1.0f;
        // Flipped so that a higher index gets lower anchors: s = 0, e = 0.25 becomes 0.75 to 1.
        rect.SetAnchorMin({minX, 1.0f - e});
        rect.SetAnchorMax({maxX, 1.0f - s});
    }
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
}

} // namespace Orvane::UI
