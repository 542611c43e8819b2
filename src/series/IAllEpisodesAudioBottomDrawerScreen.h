#pragma once

#include "src/series/IAllEpisodesBottomDrawerScreen.h"

namespace Orvane::Series {

// The all-episodes drawer of the audio player; a search for the general drawer finds it too.
class IAllEpisodesAudioBottomDrawerScreen : public virtual IAllEpisodesBottomDrawerScreen { };

} // namespace Orvane::Series
