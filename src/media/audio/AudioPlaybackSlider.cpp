/*
 * Links a slider to playback: user changes and playback updates both come out through the value
 * event, and letting go raises the release event.
 */
#include "src/media/audio/AudioPlaybackSlider.h"

#include "platform/ui/Slider.h"

namespace Orvane::Media {

void AudioPlaybackSlider::Start()
{
    if (_slider != nullptr)
        _valueChanged = _slider->onValueChanged.Subscribe([this](float value) { _onSliderValueChanged.Invoke(value); });
}

void AudioPlaybackSlider::OnDestroy()
{
    _valueChanged.Reset();
}

bool AudioPlaybackSlider::IsInteractable() const
{
    return _slider != nullptr && _slider->Interactable();
}

void AudioPlaybackSlider::OnPointerDown(Platform::PointerEventData&)
{
    _isPointerDown = true;
}

void AudioPlaybackSlider::OnPointerUp(Platform::PointerEventData&)
{
    // Cleared before the release event, so a handler that sets the position is not turned away.
    _isPointerDown = false;
    if (IsInteractable())
        _onSliderReleased.Invoke(_slider->Value());
}

void AudioPlaybackSlider::SetPlaybackPosition(float normalizedPosition)
{
    if (_isPointerDown && IsInteractable())
        return;
    if (_slider != nullptr)
        _slider->SetValueWithoutNotify(normalizedPosition);
    // The slider was set silently, so the event is raised here, once.
    _onSliderValueChanged.Invoke(normalizedPosition);
}

} // namespace Orvane::Media
