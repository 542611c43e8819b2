#pragma once

#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Vector2.h"

namespace Platform {

class Node;

// Clips the node's descendants to its rectangle (the shape of its graphic); the graphic itself is
// drawn only with ShowMaskGraphic. RectMask2D clips the same way without needing a graphic.
class Mask : public Component {
public:
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { _showMaskGraphic = value; }

    // The world-space rectangle a node's content is clipped to by the masks above it (Mask and
    // RectMask2D alike); no value when nothing clips it. An empty rectangle hides it entirely.
    static std::optional<Rect> ClipRect(const Node& node);
    // Whether every mask above the node lets the screen point through.
    static bool IsPointVisible(const Node& node, Vector2 screenPoint);
    // Whether the component is a clipping mask that is in effect.
    static bool IsActiveClipper(const Component& component);

private:
    bool _showMaskGraphic = true;
};

} // namespace Platform
