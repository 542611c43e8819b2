/*
 * Declares the drawer that joins the close button, the speed text and the ruler. The template
 * builder hands over the parts through SetParts, Start subscribes to them, and OnDestroy ends both
 * subscriptions. The parts are plain pointers that the drawer does not own.
 */
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Subscription.h"
#include "src/screens/BaseScreen.h"

namespace Platform {
class Button;
class Text;
} // namespace Platform

namespace Orvane::Media {

class AudioPlaybackSpeedScroller;

// The drawer of the speed ruler and its presets, over the player, which stays visible below it.
class AudioPlaybackSpeedBottomDrawerScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "AudioPlaybackSpeedBottomDrawerScreen";
    // The key under which the builder is registered; a change here reaches the registration
    // through the constant.
    static constexpr std::string_view TemplatePath = "Screens/AudioPlaybackSpeedBottomDrawerScreen";
    static constexpr std::string_view AnalyticsId = "audio_playback_speed_drawer";

    // Call it before Start, which reads the pointers once for its subscriptions; null parts are
    // skipped there.
    void SetParts(Platform::Button* closeButton, Platform::Text* playbackSpeedText,
                  AudioPlaybackSpeedScroller* playbackSpeedScroller)
    {
        _closeButton = closeButton;
        _playbackSpeedText = playbackSpeedText;
        _playbackSpeedScroller = playbackSpeedScroller;
    }

    bool IsFullscreenOpaqueWhenFadedIn() const override { return false; }
    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }
    void Start() override;
    void OnDestroy() override;
    void OnSteppedValueChanged(float value);

    AudioPlaybackSpeedScroller* Scroller() const { return _playbackSpeedScroller; }
    Platform::Text* PlaybackSpeedText() const { return _playbackSpeedText; }

private:
    Platform::Button* _closeButton = nullptr;
    Platform::Text* _playbackSpeedText = nullptr;
    AudioPlaybackSpeedScroller* _playbackSpeedScroller = nullptr;
    Platform::Subscription _closeClicked;
    Platform::Subscription _steppedValueChanged;
};

} // namespace Orvane::Media
