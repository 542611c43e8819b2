/*
 * Puts the player's current speed on the ruler when the drawer starts, then shows each step the
 * ruler reports and passes it straight to AudioPlayer, so a drag changes the speed live.
 */
#include "src/media/audio/AudioPlaybackSpeedBottomDrawerScreen.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/media/audio/AudioPlaybackSpeedScroller.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/media/audio/AudioSpeedText.h"

namespace Orvane::Media {

void AudioPlaybackSpeedBottomDrawerScreen::Start()
{
    BaseScreen::Start();
    if (_closeButton != nullptr)
        _closeClicked = _closeButton->onClick.Subscribe([this] { CloseScreen(); });
    if (_playbackSpeedScroller == nullptr)
        return;
    const float speed = AudioPlayer::GetSpeed();
    _playbackSpeedScroller->SetSteppedValue(speed, SetValueType::Instant);
    // Listening starts after the ruler is placed, so that first placement raises nothing here; the
    // call below fills the text with the exact speed, not the rounded step.
    _steppedValueChanged = _playbackSpeedScroller->OnSteppedValueChanged().Subscribe(
        [this](float value) { OnSteppedValueChanged(value); });
    OnSteppedValueChanged(speed);
}

void AudioPlaybackSpeedBottomDrawerScreen::OnDestroy()
{
    _closeClicked.Reset();
    _steppedValueChanged.Reset();
    BaseScreen::OnDestroy();
}

void AudioPlaybackSpeedBottomDrawerScreen::OnSteppedValueChanged(float value)
{
    if (_playbackSpeedText != nullptr)
        _playbackSpeedText->SetText(SpeedText(value));
    AudioPlayer::SetSpeed(value);
}

} // namespace Orvane::Media
