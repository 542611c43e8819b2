#pragma once
#include <string_view>
#include <vector>

#include "platform/runtime/WeakRef.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/ui/ScrollerDataView.h"

namespace Orvane::UI {

// One row of a controlled list: N cards side by side across the scroll axis, anchored by
// fractions of the row so that they follow its size.
class ScrollerDataViewsContainer : public Platform::RecyclingScrollerCellView {
public:
    static constexpr std::string_view LogChannel = "ScrollerDataViewsContainer";

    std::vector<ScrollerDataView<>*> dataViews;

    void Init(Platform::RecyclingScroller* scroller, float spacing, const Platform::RectOffset& padding,
              int dataViewsCount);
    void AddDataView(ScrollerDataView<>& dataView);
    void OnRectTransformDimensionsChange() override;

private:
    void CalculateRelativeSizes();
    void SetElementPosition(ScrollerDataView<>& dataView, int index) const;
    bool IsVertical() const;

    Platform::WeakRef<Platform::RecyclingScroller> _scroller;
    float _spacing = 0.0f;
    Platform::RectOffset _padding;
    int _dataViewsCount = 1;
    float _relativePaddingStart = 0.0f;
    float _relativeGapSize = 0.0f;
    float _relativeCellSize = 1.0f;
};

} // namespace Orvane::UI
