#pragma once

#include "platform/render/Color.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Platform {
class Button;
class Image;
} // namespace Platform

namespace Orvane::UI {

// One page dot: its width and colour run between the off and on looks.
class InfiniteCarouselIndicatorDot : public Platform::Component {
public:
    int Index = 0;
    Platform::Event<int> OnClick;

    void SetButton(Platform::Button* button) { _button = button; }
    void SetImage(Platform::Image* image) { _image = image; }
    void SetLooks(Platform::Color colorOn, Platform::Color colorOff, float widthOn, float widthOff);
    void SetAnimationTime(float seconds) { _animationTime = seconds; }
    // 0 off, 1 on, between while animating.
    float State() const { return _state; }

    // Animated, a full change takes the animation time and a partial one its share of it.
    void SetState(bool isOn, bool animate);

    void Start() override;

private:
    void ApplyState(float state);

    Platform::Button* _button = nullptr;
    Platform::Image* _image = nullptr;
    Platform::Color _colorOn = Platform::Color::White();
    Platform::Color _colorOff = Platform::Color::White();
    float _widthOn = 0.0f;
    float _widthOff = 0.0f;
    float _animationTime = 0.0f;
    // Below every state, so the first one always applies.
    float _state = -1.0f;
    Platform::Tween _tweener;
    Platform::Subscription _clickSubscription;
};

} // namespace Orvane::UI
