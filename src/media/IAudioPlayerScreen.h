#pragma once

#include "src/screens/BaseScreen.h"

#include <string_view>

namespace Orvane::Media {

// The player of an audio title. The screen registry creates the concrete player for this type.
class IAudioPlayerScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "AudioPlayerScreen";

    // Switches to the episode unless it is already the one playing.
    virtual void SetEpisode(int toonId, int episodeId) = 0;
};

} // namespace Orvane::Media
