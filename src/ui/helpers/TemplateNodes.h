#pragma once

#include "platform/render/Color.h"
#include "platform/ui/Text.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class LayoutElement;
class Node;
class Slider;
class VerticalLayoutGroup;
} // namespace Platform

namespace Orvane::Localization {
class TextLocalizer;
} // namespace Orvane::Localization

namespace Orvane::UI {

// Node makers the code-built templates share. Sizes are canvas units.

// A child placed by its top-left corner and size, from the parent's top left.
Platform::Node& TopLeftNode(Platform::Node& parent, const char* name, float left, float top, float width, float height);

// A child spanning the parent's width between insets, `top` down from its top edge.
Platform::Node& TopBandNode(Platform::Node& parent, const char* name, float left, float right, float top, float height);

// A child between insets from the parent's edges: left, top, right, bottom.
Platform::Node& InsetNode(Platform::Node& parent, const char* name, float left, float top, float right, float bottom);

// The content of a vertical scroll view: children stacked at their preferred heights across the
// full width, the node growing with them.
Platform::VerticalLayoutGroup& FittedColumn(Platform::Node& content);

// A plain colour that lets taps through.
Platform::Image& ColorFill(Platform::Node& node, Platform::Color color);

// A read-only bar, `top` down from the parent's top between insets, filled from the left up to
// its value out of `maxValue`.
Platform::Slider& ProgressBarNode(Platform::Node& parent, const char* name, float left, float right, float top,
                                  float height, Platform::Color track, Platform::Color fill, float maxValue);

// A layout element asking for the size; 0 leaves that axis to the layout.
Platform::LayoutElement& PreferredSize(Platform::Node& node, float width, float height);

// A single-line label, centred vertically, that lets taps through.
Platform::Text& MiddleText(Platform::Node& node, float size, Platform::Color color,
                           Platform::HorizontalTextAlignment align = Platform::HorizontalTextAlignment::Left);

// `MiddleText` showing a localized text.
Localization::TextLocalizer&
MiddleLabel(Platform::Node& node, float size, Platform::Color color,
            Platform::HorizontalTextAlignment align = Platform::HorizontalTextAlignment::Left);

// `MiddleLabel` showing the text of a localization key.
Localization::TextLocalizer&
KeyLabel(Platform::Node& node, const char* key, float size, Platform::Color color,
         Platform::HorizontalTextAlignment align = Platform::HorizontalTextAlignment::Left);

// A white bar `height` high across the top of `screen`: a back arrow in a square on its left (the
// button returned) and the text of `titleKey` centred between two such squares.
Platform::Button& BackTitleBar(Platform::Node& screen, float height, const char* titleKey, Platform::Color ink);

// A bottom drawer's two parts below `root`: "Shade", a colour over the screen below that takes
// taps, with the group that fades it, and "Drawer", the panel `height` high along the bottom edge.
struct BottomDrawerNodes {
    Platform::CanvasGroup& shadeGroup;
    Platform::Button& shadeButton;
    Platform::Node& panel;
};
BottomDrawerNodes BottomDrawer(Platform::Node& root, Platform::Color shade, float height, Platform::Color fill);

} // namespace Orvane::UI
