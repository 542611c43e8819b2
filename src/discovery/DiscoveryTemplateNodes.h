#pragma once

#include "platform/render/Color.h"

namespace Platform {
class Node;
}

namespace Orvane {
class TabSelectorButtonWithColorTransition;
}

namespace Orvane::Discovery {

// A tab button over the whole node: its caption turns from `muted` to `accent` with the
// selection, and an underline shows under it.
TabSelectorButtonWithColorTransition& UnderlinedTabButton(Platform::Node& node, const char* key, float textSize,
                                                          Platform::Color accent, Platform::Color muted);

} // namespace Orvane::Discovery
