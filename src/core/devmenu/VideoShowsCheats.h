#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of the show player. Holds only its scene references in this build; it does nothing.
class VideoShowsCheats : public Platform::Component { };

} // namespace Orvane::Cheats
