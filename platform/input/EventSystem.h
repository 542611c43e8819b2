#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/PointerEventData.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"

namespace Platform {

class Loop;
class Node;

// Turns raw input events into the engine's pointer, drag, scroll, selection and key events.
// Events are queued (by the window or a test driver) and handled in the frame's input phase:
// a raycast finds the node under the pointer and each event goes to the nearest handler up the
// tree. A press that moves less than PixelDragThreshold() and is released over the pressed
// handler clicks; a longer move drags instead and does not click.
class EventSystem {
public:
    explicit EventSystem(Loop& loop);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The most recently made live event system.
    static EventSystem* Current();

    void Enqueue(InputEvent event);
    // Called at the start of every input phase, before the queue is handled (the window's
    // event pump).
    void SetInputPump(std::function<void()> pump) { _pump = std::move(pump); }
    // Handles the queued events now (the input phase does this each frame).
    void Process();

    int PixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels; }

    // Every hit under the point, nearest (last drawn) first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    Node* CurrentSelected() const { return _selected.Get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelected(Node* node);

    // The primary pointer's state (position, what it is over and presses).
    const PointerEventData& PrimaryPointer() const { return _pointers[0]; }
    bool IsPointerOverNode() const { return _pointers[0].pointerEnter.Get() != nullptr; }

    // The back key went down (Escape or the mouse's back button).
    Event<>& OnBackKey() { return _onBackKey; }
    // Every key press, repeats included, for text fields.
    Event<KeyCode>& OnKeyDown() { return _onKeyDown; }
    Event<const std::string&>& OnTextInput() { return _onTextInput; }
    // The application window gained (true) or lost (false) the focus.
    Event<bool>& OnApplicationFocus() { return _onFocus; }
    bool HasFocus() const { return _focused; }

private:
    void Handle(const InputEvent& event);
    void Raycast(PointerEventData& data);
    void ProcessMove(PointerEventData& data);
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, Node* newEnter);
    void ReleaseAll();
    double Now() const;

    Loop& _loop;
    Subscription _phase;
    std::function<void()> _pump;
    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _handling;
    std::array<PointerEventData, 3> _pointers;
    std::array<bool, 3> _pressed{};
    std::vector<RaycastResult> _hits;
    WeakRef<Node> _selected;
    int _dragThreshold = 10;
    bool _focused = true;
    EventSystem* _previous = nullptr;
    Event<> _onBackKey;
    Event<KeyCode> _onKeyDown;
    Event<const std::string&> _onTextInput;
    Event<bool> _onFocus;
};

} // namespace Platform
