/*
 * Arranges children in equal cells. The input steps turn the child count and the constraint into
 * columns and rows and report the space these need. Placement goes through SetCellsAlongAxis: axis
 * 0 only fixes anchors and sizes, and axis 1 works out the grid and writes both coordinates. A
 * flexible grid counts its cells from the current rectangle, so its row count is only right once
 * the width is settled.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/scene/RectTransform.h"

namespace Platform {

namespace {

int CeilDiv(int a, int b)
{
    // Rounds up, so 7 children in lines of 3 need (7 + 2) / 3 = 3 lines. No children need none.
    return b <= 0 ? a : (a + b - 1) / b;
}

} // namespace

void GridLayoutGroup::SetConstraint(Constraint constraint, int count)
{
    Set(_constraint, constraint);
    // At least 1, since the count is used as a divisor when the other dimension is derived.
    Set(_constraintCount, std::max(1, count));
}

int GridLayoutGroup::FittingCells(int axis) const
{
    const float step = _cellSize[axis] + _spacing[axis];
    if (step <= 0.0f) {
        return INT_MAX;
    }
    const float size = Transform().GetRect().Size()[axis];
    const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    // n cells have only n - 1 gaps, so one spacing is added to the room before dividing by the
    // step. For 320 of room, cells of 100 and spacing 10, 330 / 110 gives 3. The 0.001 keeps an
    // exact fit from dropping a cell through float rounding, and a group too small for one cell
    // still gets one.
    return std::max(1, static_cast<int>(std::floor((size - padding + _spacing[axis] + 0.001f) / step)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    switch (_constraint) {
    case Constraint::FixedColumnCount:
        minColumns = preferredColumns = _constraintCount;
        break;
    case Constraint::FixedRowCount:
        minColumns = preferredColumns = CeilDiv(count, _constraintCount);
        break;
    case Constraint::Flexible:
        minColumns = 1;
        // Aims for a roughly square grid: 10 children have a root of about 3.16 and so prefer 4
        // columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        break;
    }
    const float step = _cellSize.x + _spacing.x;
    // The step counts a gap after each column, so the last one is taken off: 3 columns of 100 with
    // spacing 10 need 330 - 10 = 320.
    SetLayoutInputForAxis(Padding().Horizontal() + step * static_cast<float>(minColumns) - _spacing.x,
                          Padding().Horizontal() + step * static_cast<float>(preferredColumns) - _spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int count = static_cast<int>(RectChildren().size());
    int rows = 0;
    switch (_constraint) {
    case Constraint::FixedColumnCount:
        rows = CeilDiv(count, _constraintCount);
        break;
    case Constraint::FixedRowCount:
        rows = _constraintCount;
        break;
    case Constraint::Flexible:
        // Reads the rectangle's present width, unlike the fixed constraints, which depend on
        // counts alone.
        rows = CeilDiv(count, FittingCells(0));
        break;
    }
    const float space = Padding().Vertical() + (_cellSize.y + _spacing.y) * static_cast<float>(rows) - _spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis)
{
    const auto& children = RectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; positions once both axes are known.
        for (RectTransform* child : children) {
            // With both anchors on the same corner the parent's size adds nothing, so the size
            // delta is the cell size itself.
            child->SetAnchorMin(Vector2(0.0f, 1.0f));
            child->SetAnchorMax(Vector2(0.0f, 1.0f));
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    int cellsX = 1;
    int cellsY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellsX = _constraintCount;
        cellsY = std::max(1, CeilDiv(count, cellsX));
    } else if (_constraint == Constraint::FixedRowCount) {
        cellsY = _constraintCount;
        cellsX = std::max(1, CeilDiv(count, cellsY));
    } else {
        cellsX = FittingCells(0);
        cellsY = FittingCells(1);
    }
    // Splits the corner value into two flips: 1 and 3 mirror the columns, 2 and 3 mirror the rows.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int perMainAxis = 0;
    int actualX = 0;
    int actualY = 0;
    if (_startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Limits the block to columns in use, so alignment acts on the occupied part: 2 children
        // where 5 columns fit make a block 2 wide.
        actualX = std::clamp(cellsX, 1, std::max(1, count));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(count, perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, count));
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(count, perMainAxis)));
    }
    const Vector2 required(static_cast<float>(actualX) * _cellSize.x + static_cast<float>(actualX - 1) * _spacing.x,
                           static_cast<float>(actualY) * _cellSize.y + static_cast<float>(actualY - 1) * _spacing.y);
    const Vector2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        // The main axis fills first. With 3 cells along it, child 4 gets 4 % 3 = 1 on that axis
        // and 4 / 3 = 1 on the other.
        int x = _startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = _startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (cornerX == 1) {
            // Mirrors within the occupied block: of 3 columns, column 0 becomes 2, so filling
            // begins at the opposite side.
            x = actualX - 1 - x;
        }
        if (cornerY == 1) {
            y = actualY - 1 - y;
        }
        SetChildAlongAxis(*children[i], 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(x), _cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(y), _cellSize.y);
    }
}

} // namespace Platform
