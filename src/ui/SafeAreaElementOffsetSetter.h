#pragma once
#include "src/ui/SafeAreaMonitoring.h"

namespace Orvane::UI {

// Writes the insets into its rectangle's corner offsets (top and right outside the anchors,
// bottom and left inside them).
class SafeAreaElementOffsetSetter : public SafeAreaMonitoring {
public:
    void SetSides(bool top, bool bottom, bool left, bool right)
    {
        _setTop = top;
        _setBottom = bottom;
        _setLeft = left;
        _setRight = right;
    }

protected:
    void ApplySafeArea(Platform::Rect safeArea) override;

private:
    bool _setTop = false;
    bool _setBottom = false;
    bool _setLeft = false;
    bool _setRight = false;
};

} // namespace Orvane::UI
