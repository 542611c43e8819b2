#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
}
namespace Orvane::UI {
class PointerClickHelper;
}

namespace Orvane::Media {

class VideoPlayerControl;

// The touch zone over the video whose tap opens the overlay.
class OpenOverlayButton : public Platform::Component {
public:
    void SetParts(Platform::Button* button, VideoPlayerControl* control)
    {
        _openOverlayButton = button;
        _control = control;
    }
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    Platform::Button* _openOverlayButton = nullptr;
    VideoPlayerControl* _control = nullptr;
    Platform::Subscription _click;
};

// A click zone beside the subtitles list that closes the subtitles drop-down.
class SubtitleSection : public Platform::Component {
public:
    void SetParts(UI::PointerClickHelper* pointerClickHelper, VideoPlayerControl* control)
    {
        _pointerClickHelper = pointerClickHelper;
        _videoPlayerControl = control;
    }
    void Awake() override;
    void OnDestroy() override { _click.Reset(); }

private:
    UI::PointerClickHelper* _pointerClickHelper = nullptr;
    VideoPlayerControl* _videoPlayerControl = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane::Media
