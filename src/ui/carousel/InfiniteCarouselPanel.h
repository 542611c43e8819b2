#pragma once

#include "platform/scene/Component.h"

namespace Orvane::UI {

// Base of the panels of the infinite carousels; subclasses show their selection level.
class InfiniteCarouselPanel : public Platform::Component {
public:
    Platform::RectTransform& RectTransform() const { return Transform(); }

    // 1 at the centre of the strip, falling to 0 one panel away; called after every layout.
    virtual void SetSelected(float value) { static_cast<void>(value); }
};

} // namespace Orvane::UI
