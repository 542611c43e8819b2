#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of the log console and frame statistics. Holds only its scene references in this build; it does nothing.
class LogAndStatsCheats : public Platform::Component { };

} // namespace Orvane::Cheats
