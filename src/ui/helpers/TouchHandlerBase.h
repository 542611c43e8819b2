#pragma once

#include "platform/ui/Graphic.h"

namespace Orvane::UI {

// An invisible graphic that makes an area take touches.
class TouchHandlerBase : public Platform::Graphic {
protected:
    void OnPopulateMesh(Platform::VertexHelper& mesh) override { mesh.Clear(); }
};

} // namespace Orvane::UI
