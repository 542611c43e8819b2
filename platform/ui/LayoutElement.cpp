/*
 * Stores layout overrides and asks for a rebuild of the node's layout when one changes; setting
 * the same value again costs nothing.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/RectTransform.h"

namespace Platform {

void LayoutElement::SetIgnoreLayout(bool value)
{
    if (_ignoreLayout != value) {
        _ignoreLayout = value;
        SetDirty();
    }
}

void LayoutElement::SetLayoutPriority(int value)
{
    if (_layoutPriority != value) {
        _layoutPriority = value;
        SetDirty();
    }
}

void LayoutElement::Set(float& field, float value)
{
    if (field != value) {
        field = value;
        SetDirty();
    }
}

void LayoutElement::SetDirty()
{
    // Without a node, or in an inactive branch, nothing is queued.
    if (HasNode() && GetNode().ActiveInHierarchy()) {
        LayoutRebuilder::MarkLayoutForRebuild(Transform());
    }
}

} // namespace Platform
