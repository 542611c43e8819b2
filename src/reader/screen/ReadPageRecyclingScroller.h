#pragma once

#include "platform/ui/RecyclingScroller.h"
#include "src/reader/IReadPageScroller.h"

namespace Orvane::Reader {

// The reader's position questions asked of the list's recycling scroller; rectangles are in
// world space, as the screen's own rectangle.
class ReadPageRecyclingScroller final : public IReadPageScroller {
public:
    explicit ReadPageRecyclingScroller(Platform::RecyclingScroller& scroller) : _scroller(scroller) { }

    int FirstActiveDataIndex() const override { return _scroller.StartDataIndex(); }
    int LastActiveDataIndex() const override { return _scroller.EndDataIndex(); }
    std::optional<Platform::Rect> CellRect(int dataIndex) const override;
    bool IsReadPageCell(int dataIndex) const override { return _scroller.GetCellViewAtDataIndex(dataIndex) != nullptr; }
    void SetLookAhead(float before, float after) override
    {
        _scroller.SetLookAheadBefore(before);
        _scroller.SetLookAheadAfter(after);
    }

private:
    Platform::RecyclingScroller& _scroller;
};

} // namespace Orvane::Reader
