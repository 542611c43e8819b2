#pragma once
#include "src/ui/OvScrollRect.h"

namespace Orvane::UI {

// A one-axis scroll view inside a scroll view of the other axis: drags along the other axis
// (and, when asked, wheel scrolling) go on to the parent.
class ScrollRectWithEventRelay : public OvScrollRect {
public:
    bool passScrollToParent = true;

    void OnInitializePotentialDrag(Platform::PointerEventData& eventData) override;
    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;
    void OnScroll(Platform::PointerEventData& eventData) override;

private:
    bool BothAxes() const { return Horizontal() && Vertical(); }
    template <class Handler, class Call>
    void Relay(Platform::PointerEventData& eventData, Call call);

    bool _isDragging = false;
};

} // namespace Orvane::UI
