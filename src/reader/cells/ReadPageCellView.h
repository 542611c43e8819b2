#pragma once

#include "platform/ui/RecyclingScroller.h"
#include "src/reader/ReadPageViewModel.h"

namespace Orvane::Reader {

// A reader cell: remembers which row it was last bound to, so the reader can tell which rows are
// on screen and hand a slice's picture over to whichever cell shows that row after a reload.
class ReadPageCellView : public Platform::RecyclingScrollerCellView {
public:
    const ReadPageViewModelId& ViewModelId() const { return _viewModelId; }
    ReadPageViewModelType ViewModelType() const { return _viewModelId.type; }
    void SetViewModelId(const ReadPageViewModelId& id) { _viewModelId = id; }

private:
    ReadPageViewModelId _viewModelId;
};

} // namespace Orvane::Reader
