#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of the ads. Holds only its scene references in this build; it does nothing.
class AdCheats : public Platform::Component { };

} // namespace Orvane::Cheats
