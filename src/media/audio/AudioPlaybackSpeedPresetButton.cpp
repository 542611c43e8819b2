/*
 * Sends the ruler to the button's own speed on a tap and blends the button's graphics between two
 * colours by the raw value the ruler reports while it moves.
 */
#include "src/media/audio/AudioPlaybackSpeedPresetButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "src/media/audio/AudioPlaybackSpeedScroller.h"
#include "src/media/audio/AudioSpeedText.h"

namespace Orvane::Media {

void AudioPlaybackSpeedPresetButton::Start()
{
    if (_parts.buttonText != nullptr)
        _parts.buttonText->SetText(SpeedText(_parts.targetValue) + "x");
    AudioPlaybackSpeedScroller* scroller = _parts.playbackSpeedScroller;
    if (scroller == nullptr)
        return;
    if (_parts.button != nullptr)
        _clicked = _parts.button->onClick.Subscribe(
            [this, scroller] { scroller->SetSteppedValue(_parts.targetValue, SetValueType::Tween); });
    _rawValueChanged = scroller->OnRawValueChanged().Subscribe([this](float raw) { OnRawValueChanged(raw); });
    // Takes the colour from where the ruler stands now, in case the ruler started first and its
    // opening event is already past.
    OnRawValueChanged(scroller->GetRawValueFromScrollPosition());
}

void AudioPlaybackSpeedPresetButton::OnDestroy()
{
    _clicked.Reset();
    _rawValueChanged.Reset();
}

void AudioPlaybackSpeedPresetButton::OnRawValueChanged(float rawValue)
{
    // With a target of 1.5 and the ruler at 1.46, t is 1 - 0.04 / 0.1 = 0.6.
    const float t = AudioPlaybackSpeedScroller::Selection(_parts.targetValue, rawValue);
    const Platform::Color color = Platform::Color::Lerp(_parts.deselectedColor, _parts.selectedColor, t);
    for (Platform::Graphic* graphic : _parts.colorChangingGraphics)
        graphic->SetColor(color);
}

} // namespace Orvane::Media
