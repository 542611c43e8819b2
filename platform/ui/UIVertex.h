#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"

namespace Platform {

// One vertex of a UI mesh: position in the graphic's local space, colour bytes and texture
// coordinates (uv0.xy; zw spare for effects).
struct UIVertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
    Vector2 uv0zw;
};

} // namespace Platform
