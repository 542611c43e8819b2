/*
 * Answers layout questions about a node by asking its components. GetLayoutProperty does the
 * search, and the size queries pass it the member function for their axis, where 0 is horizontal
 * and any other value vertical. IgnoresLayout walks the components in the same way but stops at
 * the first one that asks to be ignored.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/scene/ILayoutElement.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"

namespace Platform {

float LayoutUtility::GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const,
                                       float defaultValue)
{
    float value = defaultValue;
    // Starts far below ordinary priorities, so the first real answer replaces the default even
    // when it is smaller than the default.
    int priority = -1000000;
    const Node& node = rect.GetNode();
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        auto* element = dynamic_cast<ILayoutElement*>(&component);
        if (element == nullptr) {
            continue;
        }
        const float v = (element->*property)();
        // A negative value means no answer, so this element does not block one of lower priority.
        if (v < 0.0f) {
            continue;
        }
        const int p = element->LayoutPriority();
        // A higher priority wins even with a smaller value: 80 at priority 1 replaces 500 at
        // priority 0.
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis)
{
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis)
{
    // Minimum and preferred size are searched separately and may come from different elements. A
    // minimum of 100 with a preferred 80 gives 100.
    if (axis == 0) {
        return std::max(GetLayoutProperty(rect, &ILayoutElement::MinWidth, 0.0f),
                        GetLayoutProperty(rect, &ILayoutElement::PreferredWidth, 0.0f));
    }
    return std::max(GetLayoutProperty(rect, &ILayoutElement::MinHeight, 0.0f),
                    GetLayoutProperty(rect, &ILayoutElement::PreferredHeight, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis)
{
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect)
{
    const Node& node = rect.GetNode();
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        if (auto* ignorer = dynamic_cast<ILayoutIgnorer*>(&component); ignorer != nullptr && ignorer->IgnoreLayout()) {
            return true;
        }
    }
    return false;
}

} // namespace Platform
