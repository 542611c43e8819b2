#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// The list of log channels. Holds only its scene references in this build; it does nothing.
class LogChannelSwitcher : public Platform::Component { };

} // namespace Orvane::Cheats
