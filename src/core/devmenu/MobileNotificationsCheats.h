#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of the local notifications. Holds only its scene references in this build; it does nothing.
class MobileNotificationsCheats : public Platform::Component { };

} // namespace Orvane::Cheats
