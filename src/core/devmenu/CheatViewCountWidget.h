#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Counter of views shown on a page. Holds only its scene references in this build; it does nothing.
class CheatViewCountWidget : public Platform::Component { };

} // namespace Orvane::Cheats
