/*
 * Routes the pointer events of a scroll view either to its own base class or to a handler found
 * from its parent upward. The choice is made once, when a drag begins, and _isDragging holds it
 * until the drag ends, so the later calls go to the side that got the begin. A view that scrolls
 * on both axes keeps its drags.
 */
#include "src/ui/ScrollRectWithEventRelay.h"

#include <cmath>

#include "platform/input/ExecuteEvents.h"

namespace Orvane::UI {

template <class Handler, class Call>
void ScrollRectWithEventRelay::Relay(Platform::PointerEventData& eventData, Call call)
{
    // Starting at this node would find this view's own handler and call it again without end.
    Platform::ExecuteEvents::ExecuteHierarchy<Handler>(GetNode().Parent(),
                                                       [&](Handler& handler) { (handler.*call)(eventData); });
}

void ScrollRectWithEventRelay::OnInitializePotentialDrag(Platform::PointerEventData& eventData)
{
    // Both sides prepare here, since the direction is known only once the drag begins.
    OvScrollRect::OnInitializePotentialDrag(eventData);
    if (!BothAxes())
        Relay<Platform::IInitializePotentialDragHandler>(
            eventData, &Platform::IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void ScrollRectWithEventRelay::OnBeginDrag(Platform::PointerEventData& eventData)
{
    if (BothAxes()) {
        OvScrollRect::OnBeginDrag(eventData);
        return;
    }
    const Platform::Vector2 moved = eventData.position - eventData.pressPosition;
    // A move of (30, -12) stays here; a tie such as (10, 10) goes to the parent.
    if (Horizontal() && std::fabs(moved.x) > std::fabs(moved.y)) {
        _isDragging = true;
        OvScrollRect::OnBeginDrag(eventData);
        return;
    }
    Relay<Platform::IBeginDragHandler>(eventData, &Platform::IBeginDragHandler::OnBeginDrag);
}

void ScrollRectWithEventRelay::OnDrag(Platform::PointerEventData& eventData)
{
    if (BothAxes() || _isDragging)
        OvScrollRect::OnDrag(eventData);
    else
        Relay<Platform::IDragHandler>(eventData, &Platform::IDragHandler::OnDrag);
}

void ScrollRectWithEventRelay::OnEndDrag(Platform::PointerEventData& eventData)
{
    if (!BothAxes()) {
        if (!_isDragging) {
            Relay<Platform::IEndDragHandler>(eventData, &Platform::IEndDragHandler::OnEndDrag);
            return;
        }
        _isDragging = false;
    }
    OvScrollRect::OnEndDrag(eventData);
}

void ScrollRectWithEventRelay::OnScroll(Platform::PointerEventData& eventData)
{
    if (passScrollToParent)
        Relay<Platform::IScrollHandler>(eventData, &Platform::IScrollHandler::OnScroll);
    else
        OvScrollRect::OnScroll(eventData);
}

} // namespace Orvane::UI
