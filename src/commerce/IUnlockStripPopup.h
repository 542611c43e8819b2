#pragma once

#include "src/screens/BaseScreen.h"

namespace Orvane::Commerce {

// The unlock popup of one episode.
class IUnlockStripPopup : public BaseScreen { };

} // namespace Orvane::Commerce
