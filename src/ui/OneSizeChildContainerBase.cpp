/*
 * Sizes the children of a container so that they share a row. Apply asks the subclass for a size
 * and writes it to each child; the subclasses derive a width from their own width, the child count
 * and the group's spacing, and leave the height alone with -1.
 */
#include "src/ui/OneSizeChildContainerBase.h"

#include <algorithm>

#include "platform/scene/RectTransform.h"
#include "platform/ui/FlowLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"

namespace Orvane::UI {

void OneSizeChildContainerBase::Apply()
{
    Platform::Vector2 size;
    if (!TryCalculateChildSize(size))
        return;
    for (const auto& child : GetNode().Children()) {
        // A child with a LayoutElement gets the size as minimum and preferred values for its
        // layout group to read; the others are resized directly.
        if (auto* element = child->GetComponent<Platform::LayoutElement>()) {
            if (size.x >= 0.0f) {
                element->SetMinWidth(size.x);
                element->SetPreferredWidth(size.x);
            }
            if (size.y >= 0.0f) {
                element->SetMinHeight(size.y);
                element->SetPreferredHeight(size.y);
            }
            continue;
        }
        Platform::RectTransform& rect = child->Transform();
        Platform::Vector2 delta = rect.SizeDelta();
        if (size.x >= 0.0f)
            delta.x = size.x;
        if (size.y >= 0.0f)
            delta.y = size.y;
        rect.SetSizeDelta(delta);
    }
}

bool OneSizeChildHorizontalContainer::TryCalculateChildSize(Platform::Vector2& size) const
{
    const auto* group = GetNode().GetComponent<Platform::HorizontalLayoutGroup>();
    const std::size_t count = GetNode().ChildCount();
    // A group that controls or expands widths itself would compete with the sizes written here.
    if (group == nullptr || count == 0 || group->ChildControlWidth() || group->ChildForceExpandWidth())
        return false;
    // A width of 300 with 3 children and spacing 10 gives 300 / 3 - 10 = 90.
    size = {Transform().SizeDelta().x / static_cast<float>(count) - group->Spacing(), -1.0f};
    return true;
}

bool OneSizeChildFlowContainer::TryCalculateChildSize(Platform::Vector2& size) const
{
    const auto* group = GetNode().GetComponent<Platform::FlowLayoutGroup>();
    const std::size_t count = GetNode().ChildCount();
    // The flow group never force-expands its children.
    if (group == nullptr || count == 0 || _maxInRow <= 0)
        return false;
    // Fewer children than the cap share the full width: 2 children with a cap of 3 divide by 2,
    // while 5 divide by 3.
    const float inRow = static_cast<float>(std::min<std::size_t>(count, static_cast<std::size_t>(_maxInRow)));
    size = {Transform().SizeDelta().x / inRow - group->Spacing().x, -1.0f};
    return true;
}

} // namespace Orvane::UI
