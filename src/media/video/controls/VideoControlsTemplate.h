#pragma once

namespace Platform {
class Node;
}

namespace Orvane::Media {

class IVideoScreen;
class SubtitlesView;
class VideoPlayerControl;
class VideoScreenDailyPassBadge;

// What the show player's control layer builder made, for the screen's own wiring.
struct VideoControlLayer {
    VideoPlayerControl* control = nullptr;
    SubtitlesView* subtitles = nullptr;
    VideoScreenDailyPassBadge* passBadge = nullptr;
};

// The control layer over the players: thin progress bar, the tap zone that opens the overlay,
// the overlay (close zone, play toggle, options drop-down, time slider with its hover time),
// the subtitles and the muted icon. Injection happens when the screen is instantiated.
VideoControlLayer BuildVideoControlLayer(Platform::Node& screenRoot, IVideoScreen* screen);

} // namespace Orvane::Media
