/*
 * Pages the carousel from a looping coroutine and hangs its pauses on the carousel's drag events:
 * a drag's start stops the coroutine and its end starts a new one, so the full timeout runs again.
 */
#include "src/ui/carousel/CarouselAutoSwiper.h"

#include "src/ui/carousel/Carousel.h"

namespace Orvane::UI {

void CarouselAutoSwiper::StartAutoSwipe()
{
    if (_carousel == nullptr || _carousel->PanelsCount() <= 1)
        return;
    if (!_autoSwipeRoutine.IsRunning())
        _autoSwipeRoutine = StartCoroutine(AutoSwipe());
    // Set only past the page check above, so enabling or a drag's end restarts swiping only after
    // a start got through.
    _initialized = true;
    Listen();
}

void CarouselAutoSwiper::StopAutoSwipe()
{
    if (_autoSwipeRoutine.IsRunning())
        StopCoroutine(_autoSwipeRoutine);
    _autoSwipeRoutine = {};
}

void CarouselAutoSwiper::StopAutoSwipeOnRemove()
{
    if (_carousel != nullptr && _carousel->PanelsCount() <= 1)
        StopAutoSwipe();
}

void CarouselAutoSwiper::Listen()
{
    if (_subscribed || _carousel == nullptr)
        return;
    _subscribed = true;
    _dragBegan = _carousel->OnDragBegan.Subscribe([this] { StopAutoSwipe(); });
    _dragEnded = _carousel->OnDragEnded.Subscribe([this] {
        if (_initialized)
            StartAutoSwipe();
    });
}

void CarouselAutoSwiper::OnEnable()
{
    if (_initialized)
        StartAutoSwipe();
}

void CarouselAutoSwiper::OnDisable()
{
    // Clearing _subscribed below lets Listen subscribe anew when OnEnable starts swiping again.
    _dragBegan.Reset();
    _dragEnded.Reset();
    _subscribed = false;
    StopAutoSwipe();
}

Platform::Routine CarouselAutoSwiper::AutoSwipe()
{
    const Platform::WaitForSeconds wait{_autoSwipeTimeoutSeconds};
    while (true) {
        co_yield wait;
        _carousel->ShowNextPanel();
    }
}

} // namespace Orvane::UI
