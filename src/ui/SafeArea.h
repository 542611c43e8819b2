#pragma once
#include "src/ui/ConformingSafeAreaMonitoring.h"

namespace Orvane::UI {

// Anchors its own rectangle to the safe area on the conformed sides.
class SafeArea : public ConformingSafeAreaMonitoring {
public:
    SafeArea() : ConformingSafeAreaMonitoring(true, true, true, true) { }

protected:
    void ApplySafeArea(Platform::Rect safeArea) override;
};

} // namespace Orvane::UI
