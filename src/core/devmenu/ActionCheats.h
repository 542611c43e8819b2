#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of general actions. Holds only its scene references in this build; it does nothing.
class ActionCheats : public Platform::Component { };

} // namespace Orvane::Cheats
