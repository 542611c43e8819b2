/*
 * Drives a horizontal strip from pointer events and frame updates. A begin-drag decides whether
 * the strip or a parent takes the movement, and the later drag and end-drag follow that decision
 * through IsDragging(). Once released, Update moves the offset towards its target step by step and
 * lays the panels out after each step.
 */
#include "src/ui/carousel/InfiniteCarousel.h"

#include <cmath>

#include "src/core/util/AdditionalMath.h"

namespace Orvane::UI {

void InfiniteCarousel::SetPanelWidth(float value)
{
    if (value == _panelWidth)
        return;
    // Stored first, since ApplyPanelSize reads the width back through PanelSize().
    _panelWidth = value;
    ApplyPanelSize();
}

void InfiniteCarousel::RemoveAll()
{
    if (PanelsCount() == 0)
        return;
    const int before = SelectedPanelIndex();
    // Backwards, so each erase takes the last element and the remaining indexes stay valid.
    for (int i = PanelsCount() - 1; i >= 0; --i) {
        RemovePanelAt(i);
        OnPanelRemoved();
    }
    ResetOffsets();
    Layout();
    // An empty carousel reports index 0, so listeners are told only if another index was selected.
    if (before != 0)
        OnSelectedPanelIndexChanged(0);
}

void InfiniteCarousel::SelectNext()
{
    // With 3 panels and index 2 selected, 3 cycles to 0; SetSelectedPanelIndex would throw on 3.
    if (PanelsCount() >= 2)
        SetSelectedPanelIndex(Utils::AdditionalMath::Cycle(SelectedPanelIndex() + 1, PanelsCount()));
}

void InfiniteCarousel::SelectPrevious()
{
    if (PanelsCount() >= 2)
        SetSelectedPanelIndex(Utils::AdditionalMath::Cycle(SelectedPanelIndex() - 1, PanelsCount()));
}

void InfiniteCarousel::CompleteAnimationInstantly()
{
    if (IsDragging())
        return;
    SnapToTarget();
    Layout();
}

void InfiniteCarousel::OnBeginDrag(Platform::PointerEventData& eventData)
{
    const Platform::Vector2 moved = eventData.position - eventData.pressPosition;
    if (PanelsCount() >= 2 && (!_ignoreVerticalDrag || std::fabs(moved.x) > std::fabs(moved.y))) {
        // The event system follows every begin-drag with a drag of the same movement, which
        // moves the strip; moving it here as well would put the strip ahead of the finger.
        SetIsDragging(true);
        return;
    }
    PassToParent<Platform::IBeginDragHandler>(eventData, &Platform::IBeginDragHandler::OnBeginDrag);
}

void InfiniteCarousel::OnDrag(Platform::PointerEventData& eventData)
{
    if (IsDragging())
        ApplyMovement(eventData.delta.x);
    else
        PassToParent<Platform::IDragHandler>(eventData, &Platform::IDragHandler::OnDrag);
}

void InfiniteCarousel::OnEndDrag(Platform::PointerEventData& eventData)
{
    if (IsDragging())
        Release();
    else
        PassToParent<Platform::IEndDragHandler>(eventData, &Platform::IEndDragHandler::OnEndDrag);
}

void InfiniteCarousel::Update()
{
    if (IsDragging() || IsNearTarget())
        return;
    SettleStep();
    Layout();
}

} // namespace Orvane::UI
