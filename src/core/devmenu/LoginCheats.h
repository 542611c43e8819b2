#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of the sign-in providers. Holds only its scene references in this build; it does nothing.
class LoginCheats : public Platform::Component { };

} // namespace Orvane::Cheats
