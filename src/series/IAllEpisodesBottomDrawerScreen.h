#pragma once

#include "src/screens/BaseScreen.h"

namespace Orvane::Series {

// The all-episodes drawer over the reader and the video player.
class IAllEpisodesBottomDrawerScreen : public BaseScreen { };

} // namespace Orvane::Series
