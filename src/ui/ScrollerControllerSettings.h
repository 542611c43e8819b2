/*
 * Plain values from which a list controller picks its templates, counts the cards per row and
 * sizes the rows.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace Orvane::UI {

// Fixed keeps the base size along the scroll direction, PreserveAspectRatio scales it with the
// card's fitted size across, and PartiallyPreserveAspectRatio scales just one area of the card.
enum class SizeMode { Fixed = 0, PreserveAspectRatio = 1, PartiallyPreserveAspectRatio = 2 };

enum class ScrollerControllerCellType {
    StartCell = 0,
    DataContainerCell = 1,
    LoadedDataHasZeroElementsCell = 2,
    NoDataToLoadCell = 3,
    EndCell = 4
};

// The layout of one controlled list, filled by its screen template. Templates are paths of the
// template registry.
struct ScrollerControllerSettings {
    std::string dataViewTemplate;
    std::string containerTemplate;
    Platform::Vector2 baseSize;
    float spacing = 0.0f;
    Platform::RectOffset containerPadding;
    bool isFullScreenHeight = false;
    SizeMode sizeMode = SizeMode::Fixed;
    // Read only in the partial mode; a zero extent across falls back to the fixed size.
    Platform::Vector2 aspectRatioPreservationArea;
    int loadingPlaceholderRows = 2;
    std::vector<std::string> cellViewTemplatesStart;
    std::vector<std::string> cellViewTemplatesLoadedDataHasZeroElements;
    std::vector<std::string> cellViewTemplatesNoDataToLoad;
    std::vector<std::string> cellViewTemplatesEnd;
};

} // namespace Orvane::UI
