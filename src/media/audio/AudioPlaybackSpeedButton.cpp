/*
 * Keeps the speed label in step with AudioPlayer and opens the speed drawer through the injected
 * screen manager on a tap.
 */
#include "src/media/audio/AudioPlaybackSpeedButton.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/media/audio/AudioPlaybackSpeedBottomDrawerScreen.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/media/audio/AudioSpeedText.h"
#include "src/screens/ScreenManager.h"

namespace Orvane::Media {

void AudioPlaybackSpeedButton::Inject(Platform::Container& container)
{
    Component::Inject(container);
    _screenManager = &container.Resolve<ScreenManager>();
}

void AudioPlaybackSpeedButton::Start()
{
    if (_button != nullptr)
        _clicked = _button->onClick.Subscribe([this] {
            // Null until Inject has run; a tap then does nothing.
            if (_screenManager != nullptr)
                _screenManager->CreateScreen<AudioPlaybackSpeedBottomDrawerScreen>();
        });
    _speedChanged = AudioPlayer::OnPlaybackSpeedChanged().Subscribe([this] { SetButtonText(); });
    // The first text is set here rather than left to the next change event.
    SetButtonText();
}

void AudioPlaybackSpeedButton::OnDestroy()
{
    // Both callbacks hold this, so they must not outlive the component.
    _clicked.Reset();
    _speedChanged.Reset();
}

void AudioPlaybackSpeedButton::SetButtonText()
{
    if (_buttonText != nullptr)
        _buttonText->SetText(SpeedText(AudioPlayer::GetSpeed()) + "x");
}

} // namespace Orvane::Media
