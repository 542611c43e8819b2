/*
 * Adds events for dragging and for position changes to OvScrollRect. Each override calls the base
 * first, so listeners run after the base has handled the call.
 */
#include "src/ui/CustomScrollRect.h"

#include "platform/scene/RectTransform.h"

namespace Orvane::UI {

void CustomScrollRect::SetContentPosition(Platform::Vector2 newAchoredPosition)
{
    Platform::RectTransform* content = Content();
    if (content == nullptr)
        return;
    const Platform::Vector2 old = content->AnchoredPosition();
    content->SetAnchoredPosition(newAchoredPosition);
    // Shifts the start position by the same distance, so the gap between the two stays as it was.
    // Moving the content from y = 100 to 160 adds 60 to the start as well.
    SetContentStartPosition(ContentStartPosition() + (newAchoredPosition - old));
}

void CustomScrollRect::OnBeginDrag(Platform::PointerEventData& eventData)
{
    OvScrollRect::OnBeginDrag(eventData);
    if (eventData.button != Platform::PointerButton::Left || !IsActiveAndEnabled())
        return;
    _isDragging = true;
    OnBeginDragEvent.Invoke(eventData);
}

void CustomScrollRect::OnDrag(Platform::PointerEventData& eventData)
{
    OvScrollRect::OnDrag(eventData);
    // Set only by a left-button drag begun while active.
    if (_isDragging)
        OnDragEvent.Invoke(eventData);
}

void CustomScrollRect::OnEndDrag(Platform::PointerEventData& eventData)
{
    OvScrollRect::OnEndDrag(eventData);
    if (eventData.button != Platform::PointerButton::Left)
        return;
    // Cleared even if the component was disabled during the drag.
    _isDragging = false;
    OnEndDragEvent.Invoke(eventData);
}

void CustomScrollRect::SetNormalizedPosition(float value, int axis)
{
    OvScrollRect::SetNormalizedPosition(value, axis);
    OnNormalizedPositionChanged.Invoke();
}

void CustomScrollRect::SetContentAnchoredPosition(Platform::Vector2 position)
{
    OvScrollRect::SetContentAnchoredPosition(position);
    OnAnchoredPositionChanged.Invoke(position);
}

} // namespace Orvane::UI
