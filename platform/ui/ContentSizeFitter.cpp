/*
 * Asks for a layout rebuild when a fit mode changes, and during layout sets each constrained axis
 * to the minimum or preferred size that LayoutUtility reports.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutUtility.h"

namespace Platform {

void ContentSizeFitter::SetHorizontalFit(FitMode mode)
{
    if (_fit[0] != mode) {
        _fit[0] = mode;
        SetDirty();
    }
}

void ContentSizeFitter::SetVerticalFit(FitMode mode)
{
    if (_fit[1] != mode) {
        _fit[1] = mode;
        SetDirty();
    }
}

void ContentSizeFitter::Fit(int axis)
{
    const FitMode mode = _fit[axis];
    if (mode == FitMode::Unconstrained) {
        return;
    }
    RectTransform& rect = Transform();
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetDirty()
{
    // HasNode comes first because the later checks need the node. Resizing in Fit can come back
    // here as a dimension change, so nothing is marked while a rebuild is running.
    if (!HasNode() || !GetNode().ActiveInHierarchy() || GetScene().CanvasUpdates().IsRebuildingLayout()) {
        return;
    }
    LayoutRebuilder::MarkLayoutForRebuild(Transform());
}

} // namespace Platform
