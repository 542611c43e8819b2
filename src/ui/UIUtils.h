#pragma once
#include "platform/scene/ILayoutElement.h"

namespace Platform {
class RectTransform;
}

namespace Orvane::UI {

// Layout sizes of a template's rectangle without a layout pass, so that a template outside
// the scene can be measured.
class UIUtils {
public:
    UIUtils() = delete;
    static float GetMinWidthOfTemplate(const Platform::RectTransform* rect);
    static float GetMinHeightOfTemplate(const Platform::RectTransform* rect);
    static float GetPreferredWidthOfTemplate(const Platform::RectTransform* rect);
    static float GetPreferredHeightOfTemplate(const Platform::RectTransform* rect);
    // The highest-priority enabled element's value (the larger among equals; negative values
    // do not count), or defaultValue; source is the element that answered.
    static float GetLayoutPropertyOfTemplate(const Platform::RectTransform* rect,
                                             float (Platform::ILayoutElement::*property)() const, float defaultValue,
                                             Platform::ILayoutElement*& source);
};

} // namespace Orvane::UI
