/*
 * Keeps one deadline in real time and calls SelectNext once it has passed. Regular turns and user
 * input overwrite that same deadline, so the latest of them decides when the next turn comes. The
 * subscriptions last from OnEnable to OnDisable.
 */
#include "src/ui/carousel/InfiniteCarouselAutoScroller.h"

#include "platform/runtime/Loop.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselDotsIndicator.h"

namespace Orvane::UI {
namespace {

double Now()
{
    return Platform::Loop::Current()->RealtimeSinceStartup();
}

} // namespace

void InfiniteCarouselAutoScroller::Awake()
{
    if (_carousel == nullptr)
        _carousel = GetNode().GetComponent<InfiniteCarousel>();
}

void InfiniteCarouselAutoScroller::OnEnable()
{
    _nextAutoScrollTime = Now() + _timeBetweenAutoScrolls;
    if (_carousel != nullptr)
        _draggingChanged = _carousel->OnDraggingChanged.Subscribe([this] { OnUserInput(); });
    if (_carouselIndicator != nullptr)
        _dotsInput = _carouselIndicator->OnUserInput.Subscribe([this] { OnUserInput(); });
}

void InfiniteCarouselAutoScroller::OnDisable()
{
    _draggingChanged.Reset();
    _dotsInput.Reset();
}

void InfiniteCarouselAutoScroller::OnUserInput()
{
    // With the default times, a turn at 100 s sets the deadline to 105 s, and a dot clicked at 102
    // s moves it to 132 s.
    _nextAutoScrollTime = Now() + _timeAfterInput;
}

void InfiniteCarouselAutoScroller::Update()
{
    if (_carousel == nullptr || _carousel->IsDragging())
        return;
    if (Now() > _nextAutoScrollTime) {
        _carousel->SelectNext();
        // Counted from now, so a long frame leads to one turn, not several.
        _nextAutoScrollTime = Now() + _timeBetweenAutoScrolls;
    }
}

} // namespace Orvane::UI
