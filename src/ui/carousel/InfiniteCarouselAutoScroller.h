#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Orvane::UI {

class InfiniteCarousel;
class InfiniteCarouselDotsIndicator;

// Turns the carousel to its next panel every few seconds of real time, and waits longer after
// the user touched it (a drag starting or ending, a dot clicked). Never turns during a drag.
class InfiniteCarouselAutoScroller : public Platform::Component {
public:
    void SetCarousel(InfiniteCarousel* carousel) { _carousel = carousel; }
    void SetCarouselIndicator(InfiniteCarouselDotsIndicator* indicator) { _carouselIndicator = indicator; }
    void SetTimeBetweenAutoScrolls(float seconds) { _timeBetweenAutoScrolls = seconds; }
    void SetTimeAfterInput(float seconds) { _timeAfterInput = seconds; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnUserInput();

    InfiniteCarousel* _carousel = nullptr;
    InfiniteCarouselDotsIndicator* _carouselIndicator = nullptr;
    float _timeBetweenAutoScrolls = 5.0f;
    float _timeAfterInput = 30.0f;
    double _nextAutoScrollTime = 0.0;
    Platform::Subscription _draggingChanged;
    Platform::Subscription _dotsInput;
};

} // namespace Orvane::UI
