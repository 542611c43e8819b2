#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// An overlay element the menu can switch on and off; does nothing in this build.
class ToggableElement : public Platform::Component { };

} // namespace Orvane::Cheats
