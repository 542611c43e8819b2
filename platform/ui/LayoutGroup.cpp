/*
 * Does the shared work of arranging a node's children: it collects those that take part, keeps
 * total sizes per axis, and places a child by its distance from the left or top edge. Axis 0 is
 * horizontal and 1 vertical throughout. The horizontal calculation rebuilds the child list, so it
 * has to run before code that reads the list.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutUtility.h"

namespace Platform {

void LayoutGroup::SetPadding(const RectOffset& padding)
{
    Set(_padding, padding);
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment)
{
    Set(_childAlignment, alignment);
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    _rectChildren.clear();
    const Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.GetChild(i);
        if (child->ActiveInHierarchy() && !LayoutUtility::IgnoresLayout(child->Transform())) {
            _rectChildren.push_back(&child->Transform());
        }
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

// Value 5, for example, gives 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down: right edge,
// middle row.
float LayoutGroup::AlignmentOnAxis(int axis) const
{
    const int a = static_cast<int>(_childAlignment);
    // The alignment counts row by row, three to a row.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f
                     : static_cast<float>(a / 3) * 0.5f; // NOLINT(bugprone-integer-division)
}

// With width 200, horizontal padding 20 (left 10) and content 100, the surplus is 80, so centred
// content starts at 10 + 40 = 50. Content too large makes the surplus negative and moves a centred
// start back past the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    const float available = Transform().GetRect().Size()[axis];
    const float surplus = available - required;
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const
{
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Moves the child but hands back its own size delta as the size.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const
{
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        child.SizeDelta()[axis]);
}

void LayoutGroup::OnRectTransformDimensionsChange()
{
    SetDirty();
}

void LayoutGroup::SetDirty()
{
    if (!HasNode() || !GetNode().ActiveInHierarchy()) {
        return;
    }
    // Sizes set by a running rebuild must not queue another one.
    if (GetScene().CanvasUpdates().IsRebuildingLayout()) {
        return;
    }
    LayoutRebuilder::MarkLayoutForRebuild(Transform());
}

} // namespace Platform
