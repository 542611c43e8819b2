#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of common actions. Holds only its scene references in this build; it does nothing.
class CommonActionsCheats : public Platform::Component { };

} // namespace Orvane::Cheats
