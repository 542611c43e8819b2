#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// The start popup of the developer menu: production toggle, server addresses, proxy and the
// buttons to the configuration and server screens. Holds only its scene references in this build; it does nothing.
class DebugStartPopup : public Platform::Component { };

} // namespace Orvane::Cheats
