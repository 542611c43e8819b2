#pragma once

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace Orvane::UI {

// Turns a pointer going down on its node and its release into plain events.
class PointerDownUpHelper : public Platform::Component,
                            public Platform::IPointerDownHandler,
                            public Platform::IPointerUpHandler {
public:
    Platform::Event<>& OnPointerDown() { return _onPointerDown; }
    Platform::Event<>& OnPointerUp() { return _onPointerUp; }
    void OnPointerDown(Platform::PointerEventData&) override { _onPointerDown.Invoke(); }
    void OnPointerUp(Platform::PointerEventData&) override { _onPointerUp.Invoke(); }

private:
    Platform::Event<> _onPointerDown;
    Platform::Event<> _onPointerUp;
};

} // namespace Orvane::UI
