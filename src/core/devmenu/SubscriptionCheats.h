#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of the subscriptions. Holds only its scene references in this build; it does nothing.
class SubscriptionCheats : public Platform::Component { };

} // namespace Orvane::Cheats
