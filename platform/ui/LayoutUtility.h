#pragma once

namespace Platform {

class RectTransform;
class ILayoutElement;

// Layout queries over every enabled ILayoutElement of a node: on each axis the element with
// the highest priority that gives a value (>= 0) answers, the largest value among equals.
class LayoutUtility {
public:
    LayoutUtility() = delete;

    static float GetMinSize(const RectTransform& rect, int axis);
    // Never less than the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

    // The answering value of `property` (a member function of ILayoutElement), or the default.
    static float GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const,
                                   float defaultValue);
    // Whether the node is skipped by layout groups (an enabled ILayoutIgnorer says so).
    static bool IgnoresLayout(const RectTransform& rect);
};

} // namespace Platform
