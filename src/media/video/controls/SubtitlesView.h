#pragma once

#include "platform/media/MediaTypes.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class IMediaPlayer;
class Image;
class Text;
} // namespace Platform

namespace Orvane::Media {

// The current subtitle cue of the bound player on a padded background that follows the text.
class SubtitlesView : public Platform::Component {
public:
    static constexpr float DefaultHorizontalPadding = 32.0f;
    static constexpr float DefaultVerticalPadding = 16.0f;

    void SetParts(Platform::Text* text, Platform::Image* background)
    {
        _text = text;
        _backgroundImage = background;
    }
    // The template's player, bound when the view starts.
    void SetInitialPlayer(Platform::IMediaPlayer* player) { _initialPlayer = player; }
    void SetPaddings(float horizontal, float vertical)
    {
        _backgroundHorizontalPadding = horizontal;
        _backgroundVerticalPadding = vertical;
    }

    // Above 0, the view sizes the text to its wrapped height up to this cap, so a long cue ends in
    // an ellipsis instead of running off the screen.
    void SetMaxTextHeight(float height) { _maxTextHeight = height; }

    Platform::IMediaPlayer* Player() const { return _mediaPlayer; }
    void SetPlayer(Platform::IMediaPlayer* player);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerEvent(Platform::IMediaPlayer& player, Platform::MediaEvent event);
    void SetText(const std::string& text);
    void FollowText();
    void FitText();

    Platform::Text* _text = nullptr;
    Platform::Image* _backgroundImage = nullptr;
    Platform::IMediaPlayer* _initialPlayer = nullptr;
    Platform::IMediaPlayer* _mediaPlayer = nullptr;
    float _backgroundHorizontalPadding = DefaultHorizontalPadding;
    float _backgroundVerticalPadding = DefaultVerticalPadding;
    float _maxTextHeight = 0.0f;
    Platform::Subscription _playerEvents;
};

} // namespace Orvane::Media
