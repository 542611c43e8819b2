#pragma once
#include "platform/runtime/WeakRef.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/ui/ConformingSafeAreaMonitoring.h"

namespace Orvane::UI {

// Grows a recycling list's padding (and its content's row or column group) by the insets,
// always from the padding the list had when this component was created.
class SafeAreaScrollerExpander : public ConformingSafeAreaMonitoring {
public:
    SafeAreaScrollerExpander() : ConformingSafeAreaMonitoring(false, false, true, false) { }
    // Defaults to the list on the same node.
    void SetScroller(Platform::RecyclingScroller* scroller);

protected:
    void CaptureOnCreate() override;
    void ApplySafeArea(Platform::Rect safeArea) override;

private:
    Platform::WeakRef<Platform::RecyclingScroller> _scroller;
    Platform::RectOffset _originalPadding;
};

} // namespace Orvane::UI
