#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// The list of local-configuration toggles by configuration name. Holds only its scene references in this build; it does
// nothing.
class LocalConfigsSetupScreen : public Platform::Component { };

} // namespace Orvane::Cheats
