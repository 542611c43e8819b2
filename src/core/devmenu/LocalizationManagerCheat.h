#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of the texts. Holds only its scene references in this build; it does nothing.
class LocalizationManagerCheat : public Platform::Component { };

} // namespace Orvane::Cheats
