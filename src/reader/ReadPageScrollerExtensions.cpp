/*
 * Finds which list rows are on screen by testing the rectangles of the scroller's active cells
 * against the screen rectangle. The two index searches walk the active range from opposite ends
 * and stop at the first overlap. The view id search walks forward as well, but also consults the
 * row list to pass over spacing rows and cells of other kinds.
 */
#include "src/reader/ReadPageScrollerExtensions.h"

#include <algorithm>

#include "src/core/logging/Vessik.h"

namespace Orvane::Reader {

bool ReadPageScrollerExtensions::Overlaps(const Platform::Rect& cell, const Platform::Rect& screen)
{
    const float left = cell.x, bottom = cell.y, right = cell.x + cell.width, top = cell.y + cell.height;
    // A cell with y 0 and height 100 has its top at 100, so it still overlaps a screen whose y is
    // 100.
    return left <= screen.x + screen.width && bottom <= screen.y + screen.height && top >= screen.y &&
           right >= screen.x;
}

bool ReadPageScrollerExtensions::TryGetFirstVisibleDataIndex(const IReadPageScroller& scroller,
                                                             const Platform::Rect& screen, int& result)
{
    for (int i = scroller.FirstActiveDataIndex(); i <= scroller.LastActiveDataIndex(); ++i) {
        const auto rect = scroller.CellRect(i);
        // An active cell may have no rectangle and is then passed over. An empty active range
        // skips the loop and ends in -1.
        if (rect && Overlaps(*rect, screen)) {
            result = i;
            return true;
        }
    }
    result = -1;
    return false;
}

bool ReadPageScrollerExtensions::TryGetLastVisibleDataIndex(const IReadPageScroller& scroller,
                                                            const Platform::Rect& screen, int& result)
{
    for (int i = scroller.LastActiveDataIndex(); i >= scroller.FirstActiveDataIndex(); --i) {
        const auto rect = scroller.CellRect(i);
        if (rect && Overlaps(*rect, screen)) {
            result = i;
            return true;
        }
    }
    result = -1;
    return false;
}

std::pair<int, ReadPageViewModelId>
ReadPageScrollerExtensions::GetFirstReadPageCellViewId(const IReadPageScroller& scroller, const Platform::Rect& screen,
                                                       const std::vector<ReadPageViewModel>& rows,
                                                       std::string_view logChannel)
{
    for (int i = scroller.FirstActiveDataIndex(); i <= scroller.LastActiveDataIndex(); ++i) {
        // The row list is a separate argument from the scroller, so the index is checked against
        // it before rows is read.
        if (i < 0 || static_cast<std::size_t>(i) >= rows.size() || !scroller.IsReadPageCell(i))
            continue;
        const ReadPageViewModel& row = rows[static_cast<std::size_t>(i)];
        if (std::find(SkipPageViewModelTypes.begin(), SkipPageViewModelTypes.end(), row.Type()) !=
            SkipPageViewModelTypes.end())
            continue;
        const auto rect = scroller.CellRect(i);
        if (rect && Overlaps(*rect, screen))
            return {i, row.Id()};
    }
    Vessik::LogError("Unable to get first visible cell view id", logChannel);
    // Index 0 can also be a real row, so the index alone does not tell a caller that nothing was
    // found.
    return {0, ReadPageViewModelId{}};
}

} // namespace Orvane::Reader
