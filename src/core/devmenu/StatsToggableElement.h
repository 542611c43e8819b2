#pragma once

#include "src/core/devmenu/ToggableElement.h"

namespace Orvane::Cheats {

// The frame statistics overlay.
class StatsToggableElement : public ToggableElement { };

} // namespace Orvane::Cheats
