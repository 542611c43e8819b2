/*
 * Turns the three drag callbacks of a node into events, so that a listener such as the drawer can
 * follow a drag without being on the handle's node itself. It keeps no drag state: each callback
 * invokes its event at once.
 */
#pragma once

#include "platform/input/EventHandlers.h"
#include "platform/input/PointerEventData.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace Orvane {

// Relays drags that start on its node (a drawer's handle).
class DragHandle : public Platform::Component,
                   public Platform::IBeginDragHandler,
                   public Platform::IDragHandler,
                   public Platform::IEndDragHandler {
public:
    Platform::Event<Platform::PointerEventData&>& OnBeginDragEvent() { return _onBeginDrag; }
    Platform::Event<Platform::PointerEventData&>& OnDragEvent() { return _onDrag; }
    Platform::Event<Platform::PointerEventData&>& OnEndDragEvent() { return _onEndDrag; }

    // The event data is passed on by reference, so listeners work on the caller's own object and
    // not on a copy. Tests call these three directly to play a drag.
    void OnBeginDrag(Platform::PointerEventData& eventData) override { _onBeginDrag.Invoke(eventData); }
    void OnDrag(Platform::PointerEventData& eventData) override { _onDrag.Invoke(eventData); }
    void OnEndDrag(Platform::PointerEventData& eventData) override { _onEndDrag.Invoke(eventData); }

private:
    Platform::Event<Platform::PointerEventData&> _onBeginDrag;
    Platform::Event<Platform::PointerEventData&> _onDrag;
    Platform::Event<Platform::PointerEventData&> _onEndDrag;
};

} // namespace Orvane
