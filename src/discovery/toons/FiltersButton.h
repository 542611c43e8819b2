#pragma once

#include "platform/input/EventHandlers.h"
#include "platform/scene/Component.h"

namespace Platform {
class Node;
}

namespace Orvane::Discovery {

// Keeps the filters count badge behind the pressed button's graphics and in front otherwise.
class FiltersButton final : public Platform::Component,
                            public Platform::IPointerDownHandler,
                            public Platform::IPointerUpHandler {
public:
    void SetCounterContainer(Platform::Node* counter) { _counterContainer = counter; }

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;

private:
    Platform::Node* _counterContainer = nullptr;
};

} // namespace Orvane::Discovery
