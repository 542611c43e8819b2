#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// One log channel's toggle. Holds only its scene references in this build; it does nothing.
class LogChannelToggle : public Platform::Component { };

} // namespace Orvane::Cheats
