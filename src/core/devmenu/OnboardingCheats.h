#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of the onboarding. Holds only its scene references in this build; it does nothing.
class OnboardingCheats : public Platform::Component { };

} // namespace Orvane::Cheats
