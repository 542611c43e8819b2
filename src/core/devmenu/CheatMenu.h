#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// The menu of pages. Holds only its scene references in this build; it does nothing.
class CheatMenu : public Platform::Component { };

} // namespace Orvane::Cheats
