/*
 * Declares a toggle whose value flips on pointer release and can also be set from code. It keeps
 * raw pointers to its two images, shares ownership of the two sprites and raises onValueChanged
 * with the new value. The sprites show whether the button is pressed, not whether it is on.
 */
#pragma once

#include <memory>

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace Platform {
class Image;
class Sprite;
} // namespace Platform

namespace Orvane::Media {

// The overlay's play/pause button: a press fades the pressed look in, the release fades it out
// and flips the value.
class VideoPlayToggle : public Platform::Component,
                        public Platform::IPointerDownHandler,
                        public Platform::IPointerUpHandler {
public:
    static constexpr float DefaultAnimationDuration = 0.3f;

    Platform::Event<bool> onValueChanged;

    void SetImages(Platform::Image* mainImage, Platform::Image* animationImage)
    {
        _mainImage = mainImage;
        _animationImage = animationImage;
    }
    void SetAnimationDuration(float seconds) { _animationDuration = seconds; }

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value);
    // Changes the stored value only: no event is raised and the images stay as they are.
    void SetIsOnWithoutNotify(bool value) { _isOn = value; }
    Platform::Image* Image() const { return _mainImage; }
    void SetSprites(std::shared_ptr<Platform::Sprite> defaultSprite, std::shared_ptr<Platform::Sprite> pressedSprite);

    // Both hooks reset the look to unpressed, so a fade cut short by disabling does not linger;
    // the value is kept.
    void OnEnable() override { ShowImmediately(false); }
    void OnDisable() override { ShowImmediately(false); }
    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;

private:
    void ShowImmediately(bool pressed);

    Platform::Image* _mainImage = nullptr;
    Platform::Image* _animationImage = nullptr;
    float _animationDuration = DefaultAnimationDuration;
    std::shared_ptr<Platform::Sprite> _defaultSprite;
    std::shared_ptr<Platform::Sprite> _pressedSprite;
    bool _isOn = false;
};

} // namespace Orvane::Media
