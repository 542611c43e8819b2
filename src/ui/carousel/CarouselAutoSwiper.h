#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/Routine.h"

namespace Orvane::UI {

class Carousel;

// Turns the paged carousel to its next page every few seconds of game time while nobody
// drags it; the next turn comes that long after the finger lifts.
class CarouselAutoSwiper : public Platform::Component {
public:
    void SetCarousel(Carousel* carousel) { _carousel = carousel; }
    void SetAutoSwipeTimeoutSeconds(float seconds) { _autoSwipeTimeoutSeconds = seconds; }
    bool IsSwiping() const { return _autoSwipeRoutine.IsRunning(); }

    // Nothing with one page or none.
    void StartAutoSwipe();
    void StopAutoSwipe();
    // Stops once the carousel has one page or none.
    void StopAutoSwipeOnRemove();

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine AutoSwipe();
    void Listen();

    Carousel* _carousel = nullptr;
    float _autoSwipeTimeoutSeconds = 5.0f;
    Platform::Coroutine _autoSwipeRoutine;
    bool _initialized = false;
    bool _subscribed = false;
    Platform::Subscription _dragBegan;
    Platform::Subscription _dragEnded;
};

} // namespace Orvane::UI
