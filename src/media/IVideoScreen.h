#pragma once

#include "src/backend/records/ToonResource.h"
#include "src/screens/BaseScreen.h"

#include <memory>
#include <string_view>

namespace Orvane::Media {

// The full-screen player of a show. The screen registry creates the concrete player for
// this type.
class IVideoScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "VideoScreen";

    // Loads the title's playlist and plays the episode; runs on its own.
    virtual void Init(int toonId, int currentEpisodeId) = 0;
    // Moves to another episode of the playlist; runs on its own.
    virtual void RewindTo(int episodeId, bool isAutoStart) = 0;
    // The title the screen shows; null until it is known.
    virtual std::shared_ptr<Protocol::ToonResource> ToonResource() const = 0;
};

} // namespace Orvane::Media
