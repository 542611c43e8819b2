/*
 * Measures a row or column of children and then places them, one axis at a time. CalcAlongAxis
 * adds up child sizes along the direction of layout, or takes the largest across it, and stores
 * the totals. SetChildrenAlongAxis reads those totals back to divide the actual size, so it must
 * run after the measuring pass for the same axis. Both passes get their figures from ChildSizes,
 * which keeps them in step.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/scene/RectTransform.h"
#include "platform/ui/LayoutUtility.h"

namespace Platform {

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const
{
    if (_control[axis]) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // An uncontrolled child neither shrinks nor grows: min equals preferred, so only
        // force-expand can widen its slot.
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    }
    if (_forceExpand[axis]) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the layout, such as axis 1 of a row.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : RectChildren()) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added one spacing, but n children have only n - 1 gaps between them.
    if (!alongOtherAxis && !RectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    const float size = Transform().GetRect().Size()[axis];
    const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    if (alongOtherAxis) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            float min = 0, preferred = 0, flexible = 0;
            ChildSizes(*child, axis, min, preferred, flexible);
            // Without flexibility a child stops at its preferred size: inner 90, min 20 and
            // preferred 50 give 50, while a flexible size above zero gives 90. The inner max keeps
            // clamp's upper bound from falling below min.
            const float required = std::clamp(inner, min, std::max(min, flexible > 0.0f ? size : preferred));
            const float start = StartOffset(axis, required);
            if (_control[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                SetChildAlongAxis(*child, axis, start + (required - child->SizeDelta()[axis]) * alignment);
            }
        }
        return;
    }
    float pos = axis == 0 ? Padding().left : Padding().top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (TotalFlexibleSize(axis) == 0.0f) {
            pos = StartOffset(axis, TotalPreferredSize(axis) - padding);
        } else if (TotalFlexibleSize(axis) > 0.0f) {
            // Size gained per flexible unit: 300 of room, 200 preferred and 2 flexible give 50.
            flexibleMultiplier = surplus / TotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero. Otherwise size 150 between totals 100 and 200 gives 0.5,
    // halfway from min to preferred for each child.
    if (TotalMinSize(axis) != TotalPreferredSize(axis)) {
        minMaxLerp =
            std::clamp((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)), 0.0f, 1.0f);
    }
    for (std::size_t n = 0; n < children.size(); ++n) {
        // Reversal changes only the order of visiting; positions still run from the left or top.
        RectTransform& child = *children[_reverse ? children.size() - 1 - n : n];
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(child, axis, min, preferred, flexible);
        const float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (_control[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            SetChildAlongAxis(child, axis, pos + (childSize - child.SizeDelta()[axis]) * alignment);
        }
        pos += childSize + _spacing;
    }
}

} // namespace Platform
