#pragma once

#include "src/screens/BaseScreen.h"

namespace Orvane::Series {

// The all-episodes drawer over the reader and the video player.
// Its screen base is virtual: the drawers are all-episodes screens too.
class IAllEpisodesBottomDrawerScreen : public virtual BaseScreen { };

} // namespace Orvane::Series
