/*
 * Works out how the masks above a node limit what is drawn and what can be hit. Both queries climb
 * from the node's parent to the root, so a mask on the node itself does not clip that node.
 */
#include "platform/ui/Mask.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/RectMask2D.h"

namespace Platform {

namespace {

bool HasActiveClipper(const Node& node)
{
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        if (Mask::IsActiveClipper(node.GetComponentAt(i))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool Mask::IsActiveClipper(const Component& component)
{
    return (dynamic_cast<const Mask*>(&component) != nullptr ||
            dynamic_cast<const RectMask2D*>(&component) != nullptr) &&
           component.IsActiveAndEnabled();
}

std::optional<Rect> Mask::ClipRect(const Node& node)
{
    // Stays empty until a clipper is found, which keeps "not clipped" apart from an empty
    // rectangle.
    std::optional<Rect> clip;
    for (const Node* n = node.Parent(); n != nullptr; n = n->Parent()) {
        if (!HasActiveClipper(*n)) {
            continue;
        }
        const Rect r = n->Transform().GetWorldRect();
        // Nested masks can only narrow the area: 0..100 and 50..200 on one axis leave 50..100.
        clip = clip ? Rect::Intersect(*clip, r) : r;
    }
    return clip;
}

bool Mask::IsPointVisible(const Node& node, Vector2 screenPoint)
{
    for (const Node* n = node.Parent(); n != nullptr; n = n->Parent()) {
        if (HasActiveClipper(*n) && !RectTransform::RectangleContainsScreenPoint(n->Transform(), screenPoint)) {
            return false;
        }
    }
    return true;
}

} // namespace Platform
