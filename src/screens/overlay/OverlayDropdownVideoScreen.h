#pragma once

#include "src/screens/overlay/OverlayOptionsPanel.h"

namespace Orvane {

// The video player's options panel.
class OverlayDropdownVideoScreen : public OverlayOptionsPanel { };

} // namespace Orvane
