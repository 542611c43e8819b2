#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// A button that switches the language. Holds only its scene references in this build; it does nothing.
class LanguageSwitchButton : public Platform::Component { };

} // namespace Orvane::Cheats
