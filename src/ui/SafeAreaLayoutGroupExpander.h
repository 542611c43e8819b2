#pragma once
#include "platform/runtime/WeakRef.h"
#include "src/ui/ConformingSafeAreaMonitoring.h"

namespace Orvane::UI {

// Gives a layout group its creation-time padding grown by the insets of the conformed sides.
class SafeAreaLayoutGroupExpander : public ConformingSafeAreaMonitoring {
public:
    SafeAreaLayoutGroupExpander() : ConformingSafeAreaMonitoring(false, false, true, false) { }
    // Defaults to the group on the same node.
    void SetLayoutGroup(Platform::LayoutGroup* group);

protected:
    void CaptureOnCreate() override;
    void ApplySafeArea(Platform::Rect safeArea) override;

private:
    Platform::WeakRef<Platform::LayoutGroup> _layoutGroup;
    Platform::RectOffset _originalPadding;
};

} // namespace Orvane::UI
