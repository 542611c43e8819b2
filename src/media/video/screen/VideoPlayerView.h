#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace Platform {
class IMediaPlayer;
class RawImage;
} // namespace Platform

namespace Orvane::Media {

class VideoPlayerCarouselElement;

// One panel's player and its picture: the player comes from the factory when the template is
// injected and is handed to the panel's element; each frame the picture shows the player's
// latest frame in its tint.
class VideoPlayerView : public Platform::Component {
public:
    VideoPlayerView();
    ~VideoPlayerView() override;

    void SetParts(Platform::RawImage* picture, VideoPlayerCarouselElement* element)
    {
        _picture = picture;
        _element = element;
    }
    void Inject(Platform::Container& container) override;
    // For a screen built without a container.
    void SetPlayer(std::unique_ptr<Platform::IMediaPlayer> player);
    Platform::IMediaPlayer* Player() const { return _player.get(); }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    Platform::RawImage* _picture = nullptr;
    VideoPlayerCarouselElement* _element = nullptr;
    std::unique_ptr<Platform::IMediaPlayer> _player;
};

} // namespace Orvane::Media
