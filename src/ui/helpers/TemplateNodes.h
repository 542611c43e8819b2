#pragma once

#include "platform/render/Color.h"
#include "platform/ui/Text.h"

namespace Platform {
class Node;
} // namespace Platform

namespace Orvane::UI {

// Node makers the code-built templates share. Sizes are canvas units.

// A child placed by its top-left corner and size, from the parent's top left.
Platform::Node& TopLeftNode(Platform::Node& parent, const char* name, float left, float top, float width, float height);

// A child spanning the parent's width between insets, `top` down from its top edge.
Platform::Node& TopBandNode(Platform::Node& parent, const char* name, float left, float right, float top, float height);

// A single-line label, centred vertically, that lets taps through.
Platform::Text& MiddleText(Platform::Node& node, float size, Platform::Color color,
                           Platform::HorizontalTextAlignment align = Platform::HorizontalTextAlignment::Left);

} // namespace Orvane::UI
