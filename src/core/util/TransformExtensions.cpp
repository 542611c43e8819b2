/*
 * Changes a single local axis by reading the whole vector, replacing y and writing it back, so x
 * and z keep their values; it also looks through a node's direct children for an active one.
 */
#include "src/core/util/TransformExtensions.h"

namespace Orvane {

void TransformExtensions::SetLocalScaleY(Platform::RectTransform& transform, float scaleY)
{
    Platform::Vector3 scale = transform.LocalScale();
    scale.y = scaleY;
    transform.SetLocalScale(scale);
}

void TransformExtensions::SetLocalY(Platform::RectTransform& transform, float y)
{
    Platform::Vector3 position = transform.LocalPosition();
    position.y = y;
    transform.SetLocalPosition(position);
}

bool TransformExtensions::IsAnyChildActive(const Platform::RectTransform& transform)
{
    // Stops at the first active child; a node without children gives false.
    for (const auto& child : transform.GetNode().Children())
        if (child->ActiveSelf())
            return true;
    return false;
}

} // namespace Orvane
