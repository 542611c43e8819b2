#pragma once

#include <optional>

#include "platform/scene/Rect.h"

namespace Orvane::Reader {

// What the reader's position helpers need of the list scroller: its active data indices and
// where each active cell is, in the screen rectangle's space.
class IReadPageScroller {
public:
    virtual ~IReadPageScroller() = default;
    virtual int FirstActiveDataIndex() const = 0;
    virtual int LastActiveDataIndex() const = 0;
    // The cell's rectangle; none when the index has no active cell.
    virtual std::optional<Platform::Rect> CellRect(int dataIndex) const = 0;
    // Whether the active cell at the index is a reader cell, and its row's type.
    virtual bool IsReadPageCell(int dataIndex) const = 0;
    virtual void SetLookAhead(float before, float after) = 0;
};

} // namespace Orvane::Reader
