#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// The server-address inputs, each with a button that restores its default. Holds only its scene references in this
// build; it does nothing.
class SelectServerScreen : public Platform::Component { };

} // namespace Orvane::Cheats
