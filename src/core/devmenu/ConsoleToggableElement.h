#pragma once

#include "src/core/devmenu/ToggableElement.h"

namespace Orvane::Cheats {

// The log console overlay.
class ConsoleToggableElement : public ToggableElement { };

} // namespace Orvane::Cheats
