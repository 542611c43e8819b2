#pragma once

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Slider;
}

namespace Orvane::Media {

// The player's seek slider: follows the playback position unless the user holds it, and tells
// where it was let go.
class AudioPlaybackSlider : public Platform::Component,
                            public Platform::IPointerDownHandler,
                            public Platform::IPointerUpHandler {
public:
    void SetSlider(Platform::Slider* slider) { _slider = slider; }
    Platform::Slider* Slider() const { return _slider; }

    Platform::Event<float>& OnSliderReleased() { return _onSliderReleased; }
    Platform::Event<float>& OnSliderValueChanged() { return _onSliderValueChanged; }

    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;

    // Ignored while the user drags an interactable slider.
    void SetPlaybackPosition(float normalizedPosition);

private:
    bool IsInteractable() const;

    Platform::Slider* _slider = nullptr;
    bool _isPointerDown = false;
    Platform::Event<float> _onSliderReleased;
    Platform::Event<float> _onSliderValueChanged;
    Platform::Subscription _valueChanged;
};

} // namespace Orvane::Media
