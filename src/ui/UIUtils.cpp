/*
 * Reads layout sizes straight from the components on a rectangle's node. The four named getters
 * pass a member function pointer through Property to GetLayoutPropertyOfTemplate, which asks each
 * enabled layout element and picks one answer. Children are not visited, so the result rests on
 * the node's own components.
 */
#include "src/ui/UIUtils.h"

#include <climits>

#include "platform/scene/RectTransform.h"

namespace Orvane::UI {
namespace {

float Property(const Platform::RectTransform* rect, float (Platform::ILayoutElement::*property)() const)
{
    // Required by the call but dropped here; these getters fall back to 0.
    Platform::ILayoutElement* source = nullptr;
    return UIUtils::GetLayoutPropertyOfTemplate(rect, property, 0.0f, source);
}

} // namespace

float UIUtils::GetLayoutPropertyOfTemplate(const Platform::RectTransform* rect,
                                           float (Platform::ILayoutElement::*property)() const, float defaultValue,
                                           Platform::ILayoutElement*& source)
{
    source = nullptr;
    // A null rectangle gives 0, not defaultValue.
    if (rect == nullptr)
        return 0.0f;
    float value = defaultValue;
    int priority = INT_MIN;
    const Platform::Node& node = rect->GetNode();
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Platform::Component& component = node.GetComponentAt(i);
        auto* element = dynamic_cast<Platform::ILayoutElement*>(&component);
        if (element == nullptr || !component.Enabled())
            continue;
        const int elementPriority = element->LayoutPriority();
        if (elementPriority < priority)
            continue;
        const float v = (element->*property)();
        // Skipped before priority is raised, so an element answering -1 does not hide a
        // lower-priority one that has a real value.
        if (v < 0.0f)
            continue;
        // Priority 1 answering 50, then priority 2 answering 30, gives 30; a second priority 2
        // answering 40 then wins by size. The null test lets a first element of priority INT_MIN
        // count.
        if (elementPriority > priority || source == nullptr) {
            priority = elementPriority;
            value = v;
            source = element;
        } else if (v > value) {
            value = v;
            source = element;
        }
    }
    return value;
}

float UIUtils::GetMinWidthOfTemplate(const Platform::RectTransform* rect)
{
    return Property(rect, &Platform::ILayoutElement::MinWidth);
}

float UIUtils::GetMinHeightOfTemplate(const Platform::RectTransform* rect)
{
    return Property(rect, &Platform::ILayoutElement::MinHeight);
}

float UIUtils::GetPreferredWidthOfTemplate(const Platform::RectTransform* rect)
{
    return Property(rect, &Platform::ILayoutElement::PreferredWidth);
}

float UIUtils::GetPreferredHeightOfTemplate(const Platform::RectTransform* rect)
{
    return Property(rect, &Platform::ILayoutElement::PreferredHeight);
}

} // namespace Orvane::UI
