/*
 * Turns queued input events into calls on scene nodes: hover, press, click, drag, scroll,
 * selection and submit. Once per frame the loop's Input phase runs Process, which drains the queue
 * through Handle. Pointer events are raycast there, and the topmost hit decides which node is
 * addressed. Three pointer records, one per mouse button, carry the state from press through drag
 * to release, with nodes held weakly because a handler may remove them. Only the left button
 * drives hovering and selection.
 */
#include "platform/input/EventSystem.h"

#include <algorithm>

#include "platform/input/BaseRaycaster.h"
#include "platform/input/EventHandlers.h"
#include "platform/input/ExecuteEvents.h"
#include "platform/input/Input.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"

namespace Platform {

namespace {

// Event systems nest: a new one becomes current and remembers the one before it, which its
// destructor puts back.
EventSystem* g_current = nullptr;

// Presses closer together than this count as a double click.
constexpr double DoubleClickSeconds = 0.3;

WeakRef<Node> WeakOf(Node* node)
{
    return node != nullptr ? node->Weak() : WeakRef<Node>();
}

} // namespace

EventSystem::EventSystem(Loop& loop) : _loop(loop), _previous(g_current)
{
    for (int i = 0; i < 3; ++i) {
        _pointers[i] = PointerEventData(this);
        // Buttons 0, 1 and 2 get the ids -1, -2 and -3.
        _pointers[i].pointerId = -1 - i;
        _pointers[i].button = static_cast<PointerButton>(i);
    }
    g_current = this;
    // Keys held under an earlier event system (a previous run or test) are not held here.
    Input::Reset();
    _phase = loop.AddPhaseHandler(FramePhase::Input, [this] { Process(); });
}

EventSystem::~EventSystem()
{
    // If a newer event system has taken over in the meantime, it stays current.
    if (g_current == this)
        g_current = _previous;
}

EventSystem* EventSystem::Current()
{
    return g_current;
}

double EventSystem::Now() const
{
    return _loop.UnscaledTime();
}

void EventSystem::Enqueue(InputEvent event)
{
    _queue.push_back(std::move(event));
}

// The pump runs before the swap, so events it enqueues are handled in this same frame. Events
// enqueued by handlers land in the emptied queue and wait for the next one, which keeps the loop
// from growing while it runs.
void EventSystem::Process()
{
    Input::BeginFrame();
    if (_pump)
        _pump();
    _handling.swap(_queue);
    for (std::size_t i = 0; i < _handling.size(); ++i) {
        // The pointer is read once per frame as on a device: runs of moves collapse to the last.
        if (_handling[i].type == InputEvent::Type::PointerMove && i + 1 < _handling.size() &&
            _handling[i + 1].type == InputEvent::Type::PointerMove)
            continue;
        // A throwing handler costs only its own event; the error is logged and the rest of the
        // queue still runs.
        try {
            Handle(_handling[i]);
        } catch (...) {
            EngineLog::LogException(std::current_exception());
        }
    }
    _handling.clear();
}

void EventSystem::Handle(const InputEvent& event)
{
    Input::Apply(event);
    switch (event.type) {
    case InputEvent::Type::PointerMove: {
        // The three records share one physical pointer, so position and delta are updated for all
        // of them, pressed or not.
        for (auto& data : _pointers) {
            data.delta = event.position - data.position;
            data.position = event.position;
        }
        // Running drags hear about the move before the hover state changes.
        for (int i = 0; i < 3; ++i)
            if (_pressed[i])
                ProcessDrag(_pointers[i]);
        ProcessMove(_pointers[0]);
        break;
    }
    case InputEvent::Type::PointerDown: {
        const int b = static_cast<int>(event.button);
        for (auto& data : _pointers) {
            data.delta = event.position - data.position;
            data.position = event.position;
        }
        // A second press without a release in between: finish the first one, so its handlers get
        // their up before the next down.
        if (_pressed[b])
            ProcessRelease(_pointers[b]);
        _pressed[b] = true;
        ProcessPress(_pointers[b]);
        break;
    }
    case InputEvent::Type::PointerUp: {
        const int b = static_cast<int>(event.button);
        for (auto& data : _pointers) {
            data.delta = event.position - data.position;
            data.position = event.position;
        }
        // The press may already have been ended by a focus loss; this late up then only moves the
        // pointer.
        if (!_pressed[b])
            break;
        // The release can arrive at a new position without a move event, so the drag gets this
        // last step before it ends.
        if (_pointers[b].IsPointerMoving())
            ProcessDrag(_pointers[b]);
        _pressed[b] = false;
        ProcessRelease(_pointers[b]);
        break;
    }
    case InputEvent::Type::Scroll: {
        PointerEventData& data = _pointers[0];
        data.position = event.position;
        data.delta = {};
        Raycast(data);
        // Set only while the handlers run and cleared right after, so later events on this record
        // carry no stale scroll.
        data.scrollDelta = event.scroll;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.node,
                                                        [&](IScrollHandler& h) { h.OnScroll(data); });
        data.scrollDelta = {};
        break;
    }
    case InputEvent::Type::KeyDown:
        _onKeyDown.Invoke(event.key);
        if (event.key == KeyCode::Escape)
            _onBackKey.Invoke();
        // The selection is read after the key listeners have run, so a listener that changes it
        // also changes who receives the submit.
        if (event.key == KeyCode::Return) {
            BaseEventData data(this);
            ExecuteEvents::Execute<ISubmitHandler>(_selected.Get(), [&](ISubmitHandler& h) { h.OnSubmit(data); });
        }
        break;
    case InputEvent::Type::KeyUp:
        break;
    case InputEvent::Type::Text:
        _onTextInput.Invoke(event.text);
        break;
    case InputEvent::Type::Focus:
        if (_focused == event.focused)
            break;
        _focused = event.focused;
        // Handlers get their up events before the focus listeners are told.
        if (!_focused)
            ReleaseAll();
        _onFocus.Invoke(_focused);
        break;
    }
}

// Collects the hits of the active raycasters and sorts them topmost first. Priority decides, then
// sortingOrder, then depth, larger values first: a hit with priority 1 and depth 0 beats one with
// priority 0 and depth 9. Equal hits keep the order in which they were collected. The comparison
// reads a.module, so raycasters must set it on the hits they append.
void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results)
{
    results.clear();
    // A raycaster may disable others while it runs; walk a copy.
    const std::vector<BaseRaycaster*> raycasters(BaseRaycaster::All().begin(), BaseRaycaster::All().end());
    for (BaseRaycaster* raycaster : raycasters) {
        if (raycaster->IsActiveAndEnabled() && !raycaster->IsDestroyed())
            raycaster->Raycast(eventData, results);
    }
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        const int pa = a.module->SortOrderPriority();
        const int pb = b.module->SortOrderPriority();
        if (pa != pb)
            return pa > pb;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    for (std::size_t i = 0; i < results.size(); ++i)
        results[i].index = static_cast<int>(i);
}

// Uses a temporary record, so asking what lies under a point changes no hover or press state.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint)
{
    PointerEventData data(this);
    data.position = screenPoint;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return results;
}

void EventSystem::Raycast(PointerEventData& data)
{
    RaycastAll(data, _hits);
    // With no hits the previous result is replaced by a blank one. The screen position is written
    // afterwards, because this assignment would overwrite it.
    data.pointerCurrentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
    data.pointerCurrentRaycast.screenPosition = data.position;
}

// Passing null clears the selection. The old node is told while it is still the selected one, and
// the new node only once it has become so.
void EventSystem::SetSelected(Node* node)
{
    Node* old = _selected.Get();
    if (old == node)
        return;
    BaseEventData data(this);
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    _selected = WeakOf(node);
    ExecuteEvents::Execute<ISelectHandler>(node, [&](ISelectHandler& h) { h.OnSelect(data); });
}

void EventSystem::ProcessMove(PointerEventData& data)
{
    Raycast(data);
    HandleEnterExit(data, data.pointerCurrentRaycast.node);
}

// Sends exits and enters for the difference between two parent chains. Moving from A to B, both
// under P, exits A and enters B, while P and its ancestors hear nothing. Moving from A up to P
// itself exits A and enters nothing.
void EventSystem::HandleEnterExit(PointerEventData& data, Node* newEnter)
{
    Node* oldEnter = data.pointerEnter.Get();
    if (newEnter == nullptr || (oldEnter == nullptr && !data.hovered.empty())) {
        // Over nothing now, or the entered node went away: exit everything still hovered,
        // the deepest first.
        for (Node* n = oldEnter; n != nullptr; n = n->Parent()) {
            ExecuteEvents::Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
            // Removed here so that the loop below, which handles nodes no longer on this chain,
            // does not send a second exit.
            std::erase_if(data.hovered, [n](const WeakRef<Node>& w) { return w.Get() == n; });
        }
        for (auto& hovered : data.hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(hovered.Get(),
                                                        [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        data.hovered.clear();
        data.pointerEnter = nullptr;
        oldEnter = nullptr;
        if (newEnter == nullptr)
            return;
    }
    if (oldEnter == newEnter)
        return;
    // Nodes shared by both chains stay entered.
    Node* common = nullptr;
    // Walks up from the old node, so the first match is the deepest node that both chains share.
    for (Node* a = oldEnter; a != nullptr && common == nullptr; a = a->Parent())
        for (Node* b = newEnter; b != nullptr; b = b->Parent())
            if (a == b) {
                common = a;
                break;
            }
    for (Node* n = oldEnter; n != nullptr && n != common; n = n->Parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        // Also drops entries whose node no longer exists.
        std::erase_if(data.hovered, [n](const WeakRef<Node>& w) { return w.Get() == n || !w; });
    }
    data.pointerEnter = WeakOf(newEnter);
    for (Node* n = newEnter; n != nullptr && n != common; n = n->Parent()) {
        data.hovered.push_back(WeakOf(n));
        ExecuteEvents::Execute<IPointerEnterHandler>(n, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::ProcessPress(PointerEventData& data)
{
    Raycast(data);
    Node* current = data.pointerCurrentRaycast.node;
    if (data.button == PointerButton::Left)
        HandleEnterExit(data, current);
    data.eligibleForClick = true;
    // The press state is reset before any handler runs. OnInitializePotentialDrag, sent at the
    // end, can therefore still turn useDragThreshold off for this press.
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Pressing elsewhere drops the selection, as on a device.
    if (data.button == PointerButton::Left) {
        // Pressing inside the selected node keeps the selection. Nothing is selected here; that is
        // left to the handlers.
        Node* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
        if (selectable != _selected.Get())
            SetSelected(nullptr);
    }

    Node* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // A node that handles clicks but not presses still has to be remembered, or the release could
    // not click it.
    if (pressed == nullptr)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);

    const double now = Now();
    // Presses on one node at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1, because the last gap of
    // 0.4 is too long. The gap is measured from the previous press, so a quick series keeps
    // counting up.
    if (pressed != nullptr && pressed == data.lastPress.Get() && now - data.clickTime < DoubleClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;

    data.pointerPress = WeakOf(pressed);
    data.rawPointerPress = WeakOf(current);
    // Unlike pointerPress this is not cleared on release, which is what lets the next press
    // recognise a repeat.
    data.lastPress = WeakOf(pressed);
    // The drag target is fixed at press time and stays the same wherever the pointer goes.
    Node* drag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    data.pointerDrag = WeakOf(drag);
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessDrag(PointerEventData& data)
{
    Node* drag = data.pointerDrag.Get();
    if (drag == nullptr)
        return;
    if (!data.dragging) {
        const Vector2 moved = data.position - data.pressPosition;
        const float threshold = static_cast<float>(_dragThreshold);
        // Compares squared lengths to avoid a square root. With a threshold of 10, a move of (6,
        // 8) gives 100, which is not below 100, so the drag starts.
        if (data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold)
            return;
        // A drag is not a tap: the press will not click.
        data.eligibleForClick = false;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    Node* pressed = data.pointerPress.Get();
    if (pressed != nullptr && pressed != drag) {
        // The press moves over to the drag: the pressed node lets go now.
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Cleared so that the release sends this node neither a second up nor a click.
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Read again, because the handlers called above may have removed the node.
    if (Node* target = data.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Ends a press in a fixed order: drop on the node under the pointer, end of drag on the dragged
// node, up, then click. The press state is cleared only after these calls, so handlers can still
// read it.
void EventSystem::ProcessRelease(PointerEventData& data)
{
    Raycast(data);
    Node* current = data.pointerCurrentRaycast.node;
    const bool wasDragging = data.dragging;
    if (wasDragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(data); });
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    Node* pressed = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Node* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // The click needs press and release to lead to the same click handler. Pressing one child of a
    // button and releasing over another still clicks the button, while releasing outside it does
    // not.
    if (pressed != nullptr && pressed == clickTarget && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
    if (data.button == PointerButton::Left)
        HandleEnterExit(data, current);
}

// A drag in progress ends here too, with its drop and end-drag calls, because this goes through
// the normal release.
void EventSystem::ReleaseAll()
{
    // Nothing stays pressed across a focus loss; the handlers hear an up without a click.
    for (int i = 0; i < 3; ++i) {
        if (!_pressed[i])
            continue;
        // Cleared first, so that the real button-up arriving later is ignored.
        _pressed[i] = false;
        _pointers[i].eligibleForClick = false;
        ProcessRelease(_pointers[i]);
    }
    Input::Reset();
}

} // namespace Platform
