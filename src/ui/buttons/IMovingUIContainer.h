#pragma once

#include "platform/runtime/Event.h"

namespace Orvane::UI {

// Content around a button that moves under the finger (a scroll view, a carousel).
class IMovingUIContainer {
public:
    virtual ~IMovingUIContainer() = default;
    // Raised when the content has moved.
    virtual Platform::Event<>& OnMove() = 0;
};

} // namespace Orvane::UI
