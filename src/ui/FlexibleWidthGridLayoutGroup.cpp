/*
 * Lays children out in rows of equal cells, with as many columns as fit at the base width and the
 * leftover width shared among them. RowCapacity is the root of the calculation: CellWidth follows
 * from it and CellHeight from CellWidth. Nothing is cached, so every pass works from the rect's
 * present width, which must be settled before the height is calculated.
 */
#include "src/ui/FlexibleWidthGridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/RectTransform.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::UI {

int FlexibleWidthGridLayoutGroup::RowCapacity() const
{
    const float width = Transform().GetRect().width;
    // k cells need k widths but only k - 1 gaps, so one gap is added to the room. Width 1080,
    // padding 80, base 300 and spacing 20 give 1020 / 320, so 3 columns.
    const float k = std::floor((width - Padding().Horizontal() + _spacing.x) / (_baseSize.x + _spacing.x));
    // Also a division by zero (infinite or undefined) gives one column.
    if (!std::isfinite(k) || k < 1.0f)
        return 1;
    return static_cast<int>(k);
}

float FlexibleWidthGridLayoutGroup::CellWidth() const
{
    const int k = RowCapacity();
    const float width = Transform().GetRect().width;
    // With those numbers, (1000 - 40) / 3 = 320. The base width is the floor for a rect too narrow
    // for even one cell, whose cell then overflows.
    return std::max(_baseSize.x,
                    (width - Padding().Horizontal() - _spacing.x * static_cast<float>(k - 1)) / static_cast<float>(k));
}

float FlexibleWidthGridLayoutGroup::CellHeight() const
{
    const float cw = CellWidth();
    switch (_heightMode) {
    case HeightMode::Fixed:
        return _baseSize.y;
    case HeightMode::PreserveAspectRatio:
        return _baseSize.x != 0.0f ? cw * _baseSize.y / _baseSize.x : _baseSize.y;
    case HeightMode::PartiallyPreserveAspectRatio: {
        const Platform::Vector2 area = _aspectRatioPreservationArea;
        if (area.x == 0.0f)
            return _baseSize.y;
        // Only the area scales; the rest of the cell keeps its size. Base 300 x 450 with area 200
        // x 300 leaves a fixed 100 x 150, so a 320 wide cell is 150 + 300 * 220 / 200 = 480 high.
        return _baseSize.y - area.y + area.y * (cw - (_baseSize.x - area.x)) / area.x;
    }
    }
    Logging::Vessik::LogError("Unknown height mode " + std::to_string(static_cast<int>(_heightMode)), LogChannel);
    return _baseSize.y;
}

void FlexibleWidthGridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const float n = static_cast<float>(RectChildren().size());
    const float p = Padding().Horizontal();
    // The minimum is a single column, the preferred width all children in one row.
    SetLayoutInputForAxis(_baseSize.x + p, _spacing.x * (n - 1.0f) + _baseSize.x * n + p, -1.0f, 0);
}

void FlexibleWidthGridLayoutGroup::CalculateLayoutInputVertical()
{
    const int n = static_cast<int>(RectChildren().size());
    const int k = RowCapacity();
    const int rowCount = (n + k - 1) / k; // whole rows: the last one may be partly filled
    const auto rows = static_cast<float>(rowCount);
    const float height = _spacing.y * (rows - 1.0f) + CellHeight() * rows + Padding().Vertical();
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void FlexibleWidthGridLayoutGroup::SetLayoutHorizontal()
{
    const Platform::Vector2 size{CellWidth(), CellHeight()};
    for (Platform::RectTransform* child : RectChildren()) {
        // With both anchors on the parent's top left corner, the size delta is the cell's whole
        // size.
        child->SetAnchorMin({0, 1});
        child->SetAnchorMax({0, 1});
        child->SetSizeDelta(size);
    }
}

void FlexibleWidthGridLayoutGroup::SetLayoutVertical()
{
    const int k = RowCapacity();
    const float cw = CellWidth();
    const float ch = CellHeight();
    const auto& children = RectChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int row = static_cast<int>(i) / k;
        const int column = static_cast<int>(i) - row * k;
        // Both axes are placed here, once the cell size is known. Child 5 of 3 columns is in row
        // 1, column 2.
        SetChildAlongAxis(*children[i], 0, Padding().left + (cw + _spacing.x) * static_cast<float>(column));
        SetChildAlongAxis(*children[i], 1, Padding().top + (ch + _spacing.y) * static_cast<float>(row));
    }
}

} // namespace Orvane::UI
