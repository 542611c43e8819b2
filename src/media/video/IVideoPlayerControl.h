#pragma once

namespace Orvane::Media {

// What the option providers need of the video screen's control layer.
class IVideoPlayerControl {
public:
    virtual ~IVideoPlayerControl() = default;
    virtual void CloseOverlay() = 0;
};

} // namespace Orvane::Media
