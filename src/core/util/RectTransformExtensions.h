#pragma once
#include "platform/scene/RectTransform.h"

namespace Orvane {

class RectTransformExtensions {
public:
    RectTransformExtensions() = delete;
    // Overlaps or touches the container's rectangle (edges count).
    static bool ContainsAnyPoint(const Platform::RectTransform& element, const Platform::RectTransform& container);
    // World height by which the element's top lies above the parent's top.
    static float GetTopOverflow(const Platform::RectTransform& element, const Platform::RectTransform& parent);
};

} // namespace Orvane
