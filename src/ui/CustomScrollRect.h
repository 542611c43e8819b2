#pragma once
#include "platform/runtime/Event.h"
#include "src/ui/OvScrollRect.h"

namespace Orvane::UI {

// The reader's scroll view: raises drag and position events and can move its content during
// a drag without the drag jumping.
class CustomScrollRect : public OvScrollRect {
public:
    Platform::Event<Platform::PointerEventData&> OnBeginDragEvent;
    Platform::Event<Platform::PointerEventData&> OnEndDragEvent;
    Platform::Event<Platform::PointerEventData&> OnDragEvent;
    Platform::Event<> OnNormalizedPositionChanged;
    Platform::Event<Platform::Vector2> OnAnchoredPositionChanged;

    bool IsDragging() const { return _isDragging; }

    // Moves the content and shifts the drag's start by the same amount.
    void SetContentPosition(Platform::Vector2 newAchoredPosition);

    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;

protected:
    void SetNormalizedPosition(float value, int axis) override;
    void SetContentAnchoredPosition(Platform::Vector2 position) override;

private:
    bool _isDragging = false;
};

} // namespace Orvane::UI
