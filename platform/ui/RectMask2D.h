#pragma once

#include "platform/scene/Component.h"

namespace Platform {

// Clips descendants to the node's rectangle; see Mask::ClipRect.
class RectMask2D : public Component { };

} // namespace Platform
