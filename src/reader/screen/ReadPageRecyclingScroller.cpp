/*
 * Answers with a cell's world rectangle, or nothing when the scroller has no cell for that index,
 * so callers must test the result.
 */
#include "src/reader/screen/ReadPageRecyclingScroller.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"

namespace Orvane::Reader {

std::optional<Platform::Rect> ReadPageRecyclingScroller::CellRect(int dataIndex) const
{
    Platform::RecyclingScrollerCellView* cell = _scroller.GetCellViewAtDataIndex(dataIndex);
    if (!cell)
        return std::nullopt;
    return cell->GetNode().Transform().GetWorldRect();
}

} // namespace Orvane::Reader
