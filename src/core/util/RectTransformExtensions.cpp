/*
 * Compares the world corners of two rectangles, once as an overlap test in the container's local
 * space and once as a height difference.
 */
#include "src/core/util/RectTransformExtensions.h"

namespace Orvane {

bool RectTransformExtensions::ContainsAnyPoint(const Platform::RectTransform& element,
                                               const Platform::RectTransform& container)
{
    const auto corners = element.GetWorldCorners();
    // Two opposite corners describe the whole element only while it isn't rotated against the
    // container.
    const Platform::Vector3 min = container.InverseTransformPoint(corners[0]);
    const Platform::Vector3 max = container.InverseTransformPoint(corners[2]);
    const Platform::Rect rect = container.GetRect();
    return min.x <= rect.XMax() && min.y <= rect.YMax() && max.x >= rect.XMin() && max.y >= rect.YMin();
}

float RectTransformExtensions::GetTopOverflow(const Platform::RectTransform& element,
                                              const Platform::RectTransform& parent)
{
    return element.GetWorldCorners()[1].y - parent.GetWorldCorners()[1].y;
}

} // namespace Orvane
