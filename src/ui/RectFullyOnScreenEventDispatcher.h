#pragma once
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace Orvane::UI {

// Tells whether its rectangle lies wholly on the screen, allowing a 2 pixel overhang.
class RectFullyOnScreenEventDispatcher : public Platform::Component {
public:
    static constexpr float Offset = 2.0f;
    Platform::Event<bool> OnRectFullyOnScreenStateChanged;
    bool IsRectFullyOnScreen() const { return _isRectFullyOnScreen; }
    void Update() override;

private:
    bool _isRectFullyOnScreen = false;
};

} // namespace Orvane::UI
