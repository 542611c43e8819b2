#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// The production-server switch. Holds only its scene references in this build; it does nothing.
class ProdSwitchCheat : public Platform::Component { };

} // namespace Orvane::Cheats
