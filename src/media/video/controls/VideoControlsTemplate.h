#pragma once

namespace Platform {
class Node;
}

namespace Orvane::Media {

class EpisodeSwitchOverlayButtons;
class IVideoScreen;
class SubtitlesView;
class VideoPlayerControl;
class VideoScreenDailyPassBadge;
class VideoScreenNextContentView;
class VideoScreenOverlayView;
class VideoUserActionsPanel;

// What the show player's control layer builder made, for the screen's own wiring.
struct VideoControlLayer {
    VideoPlayerControl* control = nullptr;
    SubtitlesView* subtitles = nullptr;
    VideoScreenDailyPassBadge* passBadge = nullptr;
    VideoScreenOverlayView* overlayView = nullptr;
    EpisodeSwitchOverlayButtons* episodeButtons = nullptr;
    VideoScreenNextContentView* nextContentView = nullptr;
    VideoUserActionsPanel* userActions = nullptr;
};

// The control layer over the players: thin progress bar, the tap zone that opens the overlay,
// the overlay (close zone, header with the other formats and the story's bots, play toggle,
// previous and next, one all-episodes button, like, favourite and share, the options and
// subtitles drop-downs, the end-of-episode cards, time slider with its hover time), the
// subtitles, the muted icon and the pass badge. The stored templates it hosts (cards, bots,
// toggles, share) are taken when registered. Injection happens when the screen is instantiated.
VideoControlLayer BuildVideoControlLayer(Platform::Node& screenRoot, IVideoScreen* screen);

} // namespace Orvane::Media
