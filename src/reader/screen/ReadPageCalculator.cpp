/*
 * Turns rows into scroll positions by summing the factory's row heights on each call, with nothing
 * cached, so results follow the current row list.
 */
#include "src/reader/screen/ReadPageCalculator.h"

#include <algorithm>

#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/cells/ReadPageCellViewFactory.h"

namespace Orvane::Reader {

float ReadPageCalculator::CalculatePageHeight() const
{
    float height = 0.0f;
    for (const ReadPageViewModel& row : _viewModelProviderController.ViewModels())
        height += _cellViewFactory.GetHeight(row);
    return height;
}

float ReadPageCalculator::CalculatePageDistanceUntilCell(const ReadPageViewModelId& viewModelId) const
{
    float distance = 0.0f;
    for (const ReadPageViewModel& row : _viewModelProviderController.ViewModels()) {
        if (row.Id() == viewModelId)
            break;
        distance += _cellViewFactory.GetHeight(row);
    }
    return distance;
}

float ReadPageCalculator::CalculateScrollPositionForViewModelId(const ReadPageViewModelId& viewModelId,
                                                                float scrollOffset, float viewportHeight) const
{
    const float scrollable = CalculatePageHeight() - viewportHeight;
    // Content that fits on the screen cannot scroll: the only position is the top.
    if (scrollable <= 0.0f)
        return 0.0f;
    // With heights 200, 200 and 400 and a viewport of 400, scrollable is 400; the second row with
    // offset 100 gives (200 + 100) / 400 = 0.75. An unknown id counts the full height as its
    // distance, so with a zero offset it clamps to 1, the bottom.
    const float position = (CalculatePageDistanceUntilCell(viewModelId) + scrollOffset) / scrollable;
    return std::clamp(position, 0.0f, 1.0f);
}

} // namespace Orvane::Reader
