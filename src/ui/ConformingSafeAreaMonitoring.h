#pragma once
#include "platform/ui/LayoutGroup.h"
#include "src/ui/SafeAreaMonitoring.h"

namespace Orvane::UI {

// A safe-area component that follows a chosen set of the screen's edges. Changing a flag
// re-applies at once; setting the value it already has does nothing.
class ConformingSafeAreaMonitoring : public SafeAreaMonitoring {
public:
    bool ConformLeft() const { return _conformLeft; }
    void SetConformLeft(bool value) { SetFlag(_conformLeft, value); }
    bool ConformRight() const { return _conformRight; }
    void SetConformRight(bool value) { SetFlag(_conformRight, value); }
    bool ConformBottom() const { return _conformBottom; }
    void SetConformBottom(bool value) { SetFlag(_conformBottom, value); }
    bool ConformTop() const { return _conformTop; }
    void SetConformTop(bool value) { SetFlag(_conformTop, value); }

protected:
    ConformingSafeAreaMonitoring(bool left, bool right, bool bottom, bool top)
        : _conformLeft(left), _conformRight(right), _conformBottom(bottom), _conformTop(top)
    {
    }
    // The captured padding grown by the insets of the conformed sides, each side taken to
    // the nearest integer with halves to the even neighbour.
    Platform::RectOffset ExpandedPadding(const Platform::RectOffset& original) const;

    bool _conformLeft;
    bool _conformRight;
    bool _conformBottom;
    bool _conformTop;

private:
    void SetFlag(bool& flag, bool value);
};

} // namespace Orvane::UI
