#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Page of the muted video previews. Holds only its scene references in this build; it does nothing.
class VideoPreviewCheats : public Platform::Component { };

} // namespace Orvane::Cheats
