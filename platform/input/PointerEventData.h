#pragma once

#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Vector2.h"

namespace Platform {

class BaseRaycaster;
class EventSystem;
class Node;

// What a raycast hit: the node, the raycaster that found it and its place in drawing order.
struct RaycastResult {
    Node* node = nullptr;
    BaseRaycaster* module = nullptr;
    int sortingOrder = 0;
    int depth = 0; // later-drawn graphics have larger depths
    int index = 0; // position in the sorted result list
    Vector2 screenPosition;

    bool IsValid() const { return node != nullptr && module != nullptr; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : _system(system) { }
    virtual ~BaseEventData() = default;

    EventSystem* CurrentEventSystem() const { return _system; }
    bool Used() const { return _used; }
    void Use() { _used = true; }
    void Reset() { _used = false; }

private:
    EventSystem* _system;
    bool _used = false;
};

// The state of one pointer (a mouse button or a touch) as the handlers see it. Node links are
// weak: a node destroyed while pressed simply drops out.
class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    double clickTime = 0.0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;

    WeakRef<Node> pointerEnter;
    WeakRef<Node> pointerPress;
    WeakRef<Node> rawPointerPress;
    WeakRef<Node> lastPress;
    WeakRef<Node> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<WeakRef<Node>> hovered;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

} // namespace Platform
