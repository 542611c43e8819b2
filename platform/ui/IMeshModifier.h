#pragma once

#include "platform/ui/VertexHelper.h"

namespace Platform {

// A component next to a graphic that changes its mesh each time the mesh is rebuilt
// (gradients, remapped texture coordinates). Modifiers run in component order.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& mesh) = 0;
};

} // namespace Platform
