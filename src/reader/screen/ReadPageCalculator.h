#pragma once

#include "src/reader/ReadPageViewModel.h"

namespace Orvane::Reader {

class ReadPageCellViewFactory;
class ReadPageViewModelProviderController;

// Heights along the reader's row list, as the cell factory sizes the rows (spacing and padding
// of the list not counted).
class ReadPageCalculator {
public:
    ReadPageCalculator(ReadPageCellViewFactory& cellViewFactory,
                       const ReadPageViewModelProviderController& viewModelProviderController)
        : _cellViewFactory(cellViewFactory), _viewModelProviderController(viewModelProviderController)
    {
    }

    float CalculatePageHeight() const;
    // The heights of the rows before the first row with the id; every row when none has it.
    float CalculatePageDistanceUntilCell(const ReadPageViewModelId& viewModelId) const;
    // Where the list must stand so that the row's top lies scrollOffset above the viewport's
    // top: 0 (the top) when the content is not taller than the viewport.
    float CalculateScrollPositionForViewModelId(const ReadPageViewModelId& viewModelId, float scrollOffset,
                                                float viewportHeight) const;

private:
    ReadPageCellViewFactory& _cellViewFactory;
    const ReadPageViewModelProviderController& _viewModelProviderController;
};

} // namespace Orvane::Reader
