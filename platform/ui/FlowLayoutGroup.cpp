/*
 * Packs children into rows from left to right and places them. The horizontal input step reports
 * widths only; the vertical input step and the placement step both call Rows with the rectangle's
 * current width, so that width has to be settled before them and stay the same between them, or
 * the reported height belongs to another wrapping. Both coordinates are written in the vertical
 * placement step, because a child's x depends on the row it lands in.
 */
#include "platform/ui/FlowLayoutGroup.h"

#include <algorithm>

#include "platform/scene/RectTransform.h"
#include "platform/ui/LayoutUtility.h"

namespace Platform {

Vector2 FlowLayoutGroup::ChildSize(const RectTransform& child) const
{
    if (_controlSize) {
        return Vector2(LayoutUtility::GetPreferredSize(child, 0), LayoutUtility::GetPreferredSize(child, 1));
    }
    return child.SizeDelta();
}

std::vector<FlowLayoutGroup::Row> FlowLayoutGroup::Rows(float width) const
{
    std::vector<Row> rows;
    const float inner = width - Padding().Horizontal();
    const auto& children = RectChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vector2 size = ChildSize(*children[i]);
        // The width is tested only against a row that already holds a child, so one wider than the
        // group still gets placed. With 100 inside, spacing 10 and widths 40, 40, 30, the first
        // two make 90 and the third would need 130, so it wraps.
        if (rows.empty() || (rows.back().end > rows.back().first && rows.back().width + _spacing.x + size.x > inner)) {
            rows.push_back({i, i, 0.0f, 0.0f});
        }
        Row& row = rows.back();
        row.width += (row.end > row.first ? _spacing.x : 0.0f) + size.x;
        row.height = std::max(row.height, size.y);
        row.end = i + 1;
    }
    return rows;
}

void FlowLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    float min = 0.0f;
    float preferred = 0.0f;
    const auto& children = RectChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vector2 size = ChildSize(*children[i]);
        // The narrowest useful width fits the widest child alone; the preferred one fits all in a
        // single row.
        min = std::max(min, size.x);
        preferred += (i > 0 ? _spacing.x : 0.0f) + size.x;
    }
    SetLayoutInputForAxis(min + Padding().Horizontal(), preferred + Padding().Horizontal(), -1.0f, 0);
}

void FlowLayoutGroup::CalculateLayoutInputVertical()
{
    float height = Padding().Vertical();
    const std::vector<Row> rows = Rows(Transform().GetRect().width);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        height += (r > 0 ? _spacing.y : 0.0f) + rows[r].height;
    }
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void FlowLayoutGroup::SetLayoutVertical()
{
    const std::vector<Row> rows = Rows(Transform().GetRect().width);
    float content = 0.0f;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        content += (r > 0 ? _spacing.y : 0.0f) + rows[r].height;
    }
    float y = StartOffset(1, content);
    const float alignY = AlignmentOnAxis(1);
    const auto& children = RectChildren();
    for (const Row& row : rows) {
        float x = StartOffset(0, row.width);
        for (std::size_t i = row.first; i < row.end; ++i) {
            RectTransform& child = *children[i];
            const Vector2 size = ChildSize(child);
            // Slack within the row: a child 20 high in a row of 30 moves down 5 at alignment 0.5.
            const float dy = (row.height - size.y) * alignY;
            if (_controlSize) {
                SetChildAlongAxis(child, 0, x, size.x);
                SetChildAlongAxis(child, 1, y + dy, size.y);
            } else {
                SetChildAlongAxis(child, 0, x);
                SetChildAlongAxis(child, 1, y + dy);
            }
            x += size.x + _spacing.x;
        }
        y += row.height + _spacing.y;
    }
}

} // namespace Platform
