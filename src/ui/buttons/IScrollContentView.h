#pragma once

#include "platform/runtime/Event.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"

namespace Orvane::UI {

// What the buttons' move watcher needs of a scroll view component.
class IScrollContentView {
public:
    virtual ~IScrollContentView() = default;
    // Raised with the normalized position whenever the content moves.
    virtual Platform::Event<Platform::Vector2>& OnValueChanged() = 0;
    // The content's local position.
    virtual Platform::Vector3 ContentLocalPosition() const = 0;
};

} // namespace Orvane::UI
