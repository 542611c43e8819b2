/*
 * Moves a vertical strip of panels by a fractional offset, which a forward step or an upward
 * finger lowers. Step and the drag handlers decide where the strip should go, and Update brings it
 * there frame by frame. _canMoveInternal links the two: Update sets it once the strip is near its
 * target, and until then OnBeginDrag and OnDrag do nothing.
 */
#include "src/ui/carousel/InfiniteCarouselVertical.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"

namespace Orvane::UI {

float InfiniteCarouselVertical::PanelHeight() const
{
    if (!_isFullScreenHeight)
        return _panelHeight;
    // Pixels become local units: a 1000 pixel screen at scale 2 gives 500. A zero scale returns
    // the pixels undivided.
    const float scale = Transform().LossyScale().y;
    const auto height = static_cast<float>(Platform::Screen::Height());
    return scale != 0.0f ? height / scale : height;
}

void InfiniteCarouselVertical::SetPanelHeight(float value)
{
    _panelHeight = value;
    ApplyPanelSize();
}

void InfiniteCarouselVertical::SetIsFullScreenHeight(bool value)
{
    _isFullScreenHeight = value;
    ApplyPanelSize();
}

void InfiniteCarouselVertical::Step(bool forward)
{
    if (PanelsCount() < 2)
        return;
    // Read before the target moves, so that the event is raised only on a real change: at offset 0
    // of two panels that do not wrap, a forward step is clamped back to 0 and stays silent.
    const int before = SelectedPanelIndex();
    _isForwardSwipe = forward;
    float target = TargetOffset() + (forward ? -1.0f : 1.0f);
    // Without wrapping there is nothing beyond the first and last panels to move to.
    if (!IsInfinite())
        target = std::clamp(target, 0.0f, static_cast<float>(PanelsCount() - 1));
    SetTargetOffset(target);
    if (SelectedPanelIndex() != before)
        OnSelectedPanelIndexChanged(SelectedPanelIndex());
}

void InfiniteCarouselVertical::SelectNext()
{
    Step(true);
}

void InfiniteCarouselVertical::SelectPrevious()
{
    Step(false);
}

void InfiniteCarouselVertical::OnBeginDrag(Platform::PointerEventData& eventData)
{
    if (!_canMoveInternal)
        return;
    const Platform::Vector2 moved = eventData.position - eventData.pressPosition;
    if (PanelsCount() >= 2 && std::fabs(moved.y) > std::fabs(moved.x)) {
        // The drag of the same movement that follows moves the strip (see InfiniteCarousel).
        SetIsDragging(true);
        return;
    }
    PassToParent<Platform::IBeginDragHandler>(eventData, &Platform::IBeginDragHandler::OnBeginDrag);
}

void InfiniteCarouselVertical::OnDrag(Platform::PointerEventData& eventData)
{
    if (!_canMoveInternal)
        return;
    if (!IsDragging()) {
        PassToParent<Platform::IDragHandler>(eventData, &Platform::IDragHandler::OnDrag);
        return;
    }
    const float dy = eventData.delta.y;
    // Asked on each movement, before it is applied. Release clears the dragging state, so
    // OnEndDrag later passes the end of the gesture to the parent as well.
    if (CanSwipe && !CanSwipe(dy > 0.0f)) {
        Release();
        HandDragToParent(eventData);
        return;
    }
    _isForwardSwipe = dy > 0.0f;
    ApplyMovement(dy);
}

void InfiniteCarouselVertical::OnEndDrag(Platform::PointerEventData& eventData)
{
    if (IsDragging())
        Release();
    else
        PassToParent<Platform::IEndDragHandler>(eventData, &Platform::IEndDragHandler::OnEndDrag);
}

void InfiniteCarouselVertical::Update()
{
    // A drag leaves _canMoveInternal as it was when it began, so pulling the strip away from its
    // target does not cut the drag off.
    if (IsDragging())
        return;
    _canMoveInternal = IsNearTarget();
    if (_canMoveInternal)
        return;
    const bool arrived = SettleStep();
    if (arrived)
        OnSwipePanelFinished(_isForwardSwipe);
    Layout();
}

} // namespace Orvane::UI
