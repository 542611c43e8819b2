#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// The label with the build's branch name. Holds only its scene references in this build; it does nothing.
class CheatBranchNameIndicator : public Platform::Component { };

} // namespace Orvane::Cheats
