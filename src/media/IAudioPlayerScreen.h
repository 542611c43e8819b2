#pragma once

#include "src/screens/BaseScreen.h"

namespace Orvane::Media {

// The player of an audio title. The screen registry creates the concrete player for this type.
class IAudioPlayerScreen : public BaseScreen {
public:
    // Switches to the episode unless it is already the one playing.
    virtual void SetEpisode(int toonId, int episodeId) = 0;
};

} // namespace Orvane::Media
