#pragma once

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace Orvane::UI {

// Turns a tap on its node into a plain event.
class PointerClickHelper : public Platform::Component, public Platform::IPointerClickHandler {
public:
    Platform::Event<>& OnPointerClick() { return _onPointerClick; }
    void OnPointerClick(Platform::PointerEventData&) override { _onPointerClick.Invoke(); }

private:
    Platform::Event<> _onPointerClick;
};

} // namespace Orvane::UI
