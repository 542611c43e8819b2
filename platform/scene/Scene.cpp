/*
 * Drives a tree of nodes and their components through the phases of a frame: start, update,
 * coroutines, late update, layout, end of frame and destruction. The scene owns the root nodes,
 * nodes own their children and components, and the work lists hold plain pointers, so teardown
 * must take a component out of those lists before its memory goes. Callbacks may add, remove or
 * stop things while a list is being walked; additions are therefore queued, removals leave a gap
 * or a done flag, and the lists are compacted between walks. Coroutines take their first step when
 * started and later ones when their wait is over.
 */
#include "platform/scene/Scene.h"

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/CanvasScaler.h"
#include "platform/scene/CoroutineState.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneLog.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {

// What Current() returns. Constructing a scene or calling MakeCurrent overwrites it.
Scene* g_current = nullptr;

// A throwing callback is logged under the given name and swallowed, so the walk that called it
// goes on with the next component.
template <class Fn>
void Guarded(const char* what, Fn&& fn)
{
    try {
        fn();
    } catch (...) {
        detail::SceneLogException(what, std::current_exception());
    }
}

} // namespace

// Lower execution order first, then lower serial: (order 0, serial 7), (0, 3), (-5, 9) run as 9,
// 3, 7. Both pointers are dereferenced, so gaps must be removed from a list before sorting it.
bool Scene::RunsBefore(const Component* a, const Component* b)
{
    const int oa = a->ExecutionOrder();
    const int ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : a->_serial < b->_serial;
}

// The handle doesn't keep the state alive, so it may outlast the scene's entry and then reports
// false.
bool Coroutine::IsRunning() const
{
    auto state = _state.lock();
    return state && !state->done;
}

Scene::Scene(Loop& loop) : _loop(&loop)
{
    Init();
    _phaseHandlers.push_back(loop.AddPhaseHandler(FramePhase::Start, [this] { RunStart(); }));
    _phaseHandlers.push_back(loop.AddPhaseHandler(FramePhase::Update, [this] { RunUpdate(); }));
    _phaseHandlers.push_back(loop.AddPhaseHandler(FramePhase::Coroutines, [this] { RunCoroutines(); }));
    _phaseHandlers.push_back(loop.AddPhaseHandler(FramePhase::LateUpdate, [this] { RunLateUpdate(); }));
    _phaseHandlers.push_back(loop.AddPhaseHandler(FramePhase::Layout, [this] { RunLayout(); }));
    _phaseHandlers.push_back(loop.AddPhaseHandler(FramePhase::EndOfFrame, [this] { RunEndOfFrame(); }));
    _phaseHandlers.push_back(loop.AddPhaseHandler(FramePhase::Destroy, [this] { RunDestroy(); }));
}

// Hooks up no phases, so no loop drives this scene.
Scene::Scene()
{
    Init();
}

void Scene::Init()
{
    _previousCurrent = g_current;
    g_current = this;
    // The staging node is kept outside _roots: Find doesn't see it, and the destructor has to
    // empty it separately.
    _staging.reset(new Node(*this, "Staging"));
    _staging->_activeSelf = false;
    _staging->_hidden = true;
}

Scene::~Scene() // NOLINT(bugprone-exception-escape): component callbacks are caught and logged
{
    // The handlers capture this, so they go before the things they work on.
    _phaseHandlers.clear();
    // Tear down with the usual callbacks so components release what they hold.
    while (!_roots.empty() || _staging->ChildCount() > 0) {
        // Looked up afresh each round, because an OnDestroy callback may add or remove nodes.
        Node& node = _roots.empty() ? *_staging->_children.back() : *_roots.back();
        node._destroyRequested = true;
        DestroyNow(node);
    }
    for (auto& state : _coroutines)
        if (state->handle)
            state->handle.destroy();
    _coroutines.clear();
    _staging.reset();
    // If another scene has been made current meanwhile, it stays current.
    if (g_current == this)
        g_current = _previousCurrent;
}

Scene* Scene::Current()
{
    return g_current;
}

void Scene::MakeCurrent()
{
    g_current = this;
}

Node& Scene::CreateNode(std::string name, Node* parent)
{
    // The parent decides the scene: with a parent from elsewhere the node is created there.
    if (parent && parent->_scene != this)
        return parent->_scene->CreateNode(std::move(name), parent);
    std::unique_ptr<Node> node(new Node(*this, std::move(name)));
    // The reference stays good after the move into the list, since only the owning pointer moves.
    Node& ref = *node;
    ref._parent = parent;
    (parent ? parent->_children : _roots).push_back(std::move(node));
    ref._rect->DimensionsMaybeChanged();
    if (parent)
        parent->NotifyChildrenChanged();
    // Comes after the parent link is set, because a node's state in the hierarchy depends on its
    // parents.
    ref.UpdateActiveInHierarchy();
    return ref;
}

Node* Scene::Find(std::string_view path) const
{
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    // For "/Root/A/B" the root name is "Root" and "A/B" is left to Node::Find. Without a slash
    // substr(0, npos) takes the whole path.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->Name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return root.get();
        // Root names may repeat, so a root without the rest of the path doesn't end the search.
        if (Node* found = root->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

// Gives the owning pointer inside the list, not a copy; the reference is good only until that list
// changes. The staging node is in no list, so asking for it throws.
std::unique_ptr<Node>& Scene::Slot(Node& node)
{
    auto& list = node._parent ? node._parent->_children : _roots;
    for (auto& slot : list)
        if (slot.get() == &node)
            return slot;
    throw std::logic_error("node is not in its parent's list");
}

Node& Scene::Staging()
{
    return *_staging;
}

double Scene::Time() const
{
    return _loop ? _loop->Time() : 0.0;
}

double Scene::RealTime() const
{
    return _loop ? _loop->RealtimeSinceStartup() : 0.0;
}

// --- life cycle -------------------------------------------------------------------------------

void Scene::ScheduleStart(Component& component)
{
    // The flag keeps a component from being queued twice and tells teardown whether the queue
    // needs searching.
    if (component._startScheduled)
        return;
    component._startScheduled = true;
    _pendingStarts.push_back(&component);
}

void Scene::AddToUpdateList(Component& component)
{
    if (component._inUpdateList || (!component._wantsUpdate && !component._wantsLateUpdate))
        return;
    component._inUpdateList = true;
    // Queued rather than inserted, so a running update walk doesn't have its vector moved.
    // CompactUpdateList merges it in before the next walk.
    _updateAdds.push_back(&component);
}

void Scene::RemoveFromUpdateList(Component& component)
{
    if (!component._inUpdateList)
        return;
    component._inUpdateList = false;
    // Not merged yet: no walk goes over this queue, so the entry can simply be erased.
    auto pending = std::find(_updateAdds.begin(), _updateAdds.end(), &component);
    if (pending != _updateAdds.end()) {
        _updateAdds.erase(pending);
        return;
    }
    auto it = std::find(_updateList.begin(), _updateList.end(), &component);
    // A merged entry is blanked instead of erased, which keeps the indices of a running walk
    // right.
    if (it != _updateList.end()) {
        *it = nullptr;
        _updateListDirty = true;
    }
}

// Keeps _updateList sorted by RunsBefore without sorting it whole. With serials 1, 4 in the list
// and 3, 2 queued at equal order, the queue is sorted to 2, 3, appended to give 1, 4, 2, 3, and
// merged at index 2 into 1, 2, 3, 4. Gaps go first, as the comparison can't take null.
void Scene::CompactUpdateList()
{
    if (_iteratingUpdates)
        return;
    if (_updateListDirty) {
        std::erase(_updateList, nullptr);
        _updateListDirty = false;
    }
    if (!_updateAdds.empty()) {
        std::sort(_updateAdds.begin(), _updateAdds.end(), RunsBefore);
        const auto middle = static_cast<std::ptrdiff_t>(_updateList.size());
        _updateList.insert(_updateList.end(), _updateAdds.begin(), _updateAdds.end());
        _updateAdds.clear();
        std::inplace_merge(_updateList.begin(), _updateList.begin() + middle, _updateList.end(), RunsBefore);
    }
}

void Scene::RunStart()
{
    // The frame number advances here, even when nothing is waiting to start. Coroutine waits are
    // measured against it.
    ++_frame;
    if (_pendingStarts.empty())
        return;
    std::vector<Component*> batch;
    // Swapped out, so components scheduled by a Start callback wait for the next frame.
    batch.swap(_pendingStarts);
    std::stable_sort(batch.begin(), batch.end(), RunsBefore);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        // Cleared before the checks, so a component skipped here can be scheduled again.
        c->_startScheduled = false;
        if (!c->_live || c->_started || c->IsDestroyed())
            continue; // disabled meanwhile: starts when next enabled; dying: never
        // Set before the call: a Start that throws is not repeated, and the component still gets
        // its updates.
        c->_started = true;
        Guarded("Start", [c] { c->Start(); });
    }
}

void Scene::RunUpdate()
{
    RunUpdateList(&Component::_wantsUpdate, &Component::Update, "Update");
}

void Scene::RunLateUpdate()
{
    RunUpdateList(&Component::_wantsLateUpdate, &Component::LateUpdate, "LateUpdate");
}

void Scene::RunUpdateList(bool Component::*wants, void (Component::*callback)(), const char* what)
{
    CompactUpdateList();
    // While set, CompactUpdateList does nothing, so indices stay valid whatever the callbacks add
    // or remove.
    _iteratingUpdates = true;
    for (std::size_t i = 0; i < _updateList.size(); ++i) {
        Component* c = _updateList[i];
        // One list serves Update and LateUpdate, so the wish is checked per walk. A component
        // added during Update is merged before LateUpdate but is passed over until its Start has
        // run.
        if (c && c->*wants && c->_live && c->_started)
            Guarded(what, [c, callback] { (c->*callback)(); });
    }
    _iteratingUpdates = false;
}

void Scene::RunLayout()
{
    for (std::size_t i = 0; i < _canvases.size(); ++i) {
        Canvas* canvas = _canvases[i];
        if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
            scaler->Apply();
        canvas->DriveRootRect();
    }
    // Runs after the loop, when the canvases have had their scale and root rect brought up to
    // date.
    _canvasUpdates.PerformUpdate();
}

// --- destruction ------------------------------------------------------------------------------

void Scene::RequestDestroy(Node& node)
{
    // Only queued: the node remains usable until RunDestroy.
    _pendingNodeDestroys.push_back(&node);
}

void Scene::RequestDestroy(Component& component)
{
    _pendingComponentDestroys.push_back(&component);
}

void Scene::RunDestroy()
{
    // Repeats because OnDestroy callbacks may request more destruction, which then happens in the
    // same frame. Components go before nodes, so a queued component is handled while its node
    // still exists.
    while (!_pendingNodeDestroys.empty() || !_pendingComponentDestroys.empty()) {
        std::vector<Component*> components;
        components.swap(_pendingComponentDestroys);
        for (Component* c : components)
            DestroyComponentNow(*c);

        std::vector<Node*> nodes;
        nodes.swap(_pendingNodeDestroys);
        // A node inside another marked subtree dies with it; later requests for such nodes
        // were already refused by Node::Destroy.
        std::erase_if(nodes, [](Node* n) { return n->_parent && n->_parent->IsDestroyed(); });
        for (Node* n : nodes)
            DestroyNow(*n);
    }
}

namespace {

// Visits a node before its children. The child count is read again each round, so children
// appended by the callback are visited too.
template <class Fn>
void ForEachPreOrder(Node& node, Fn&& fn)
{
    fn(node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        ForEachPreOrder(*node.GetChild(i), fn);
}

} // namespace

// Takes a subtree down in separate walks, so that when the first OnDestroy runs, the whole subtree
// has been disabled, its coroutines are stopped and its nodes are still in memory. The pointers
// held in the scene's queues are cleared before the subtree is freed.
void Scene::DestroyNow(Node& node)
{
    // OnDisable through the subtree, then OnDestroy, then the memory.
    ForEachPreOrder(node, [this](Node& n) {
        for (std::size_t i = 0; i < n._components.size(); ++i) {
            Component& c = *n._components[i];
            c.RefreshState();
            if (c._coroutineCount > 0)
                StopCoroutines(c);
        }
    });
    ForEachPreOrder(node, [this](Node& n) {
        for (std::size_t i = 0; i < n._components.size(); ++i) {
            Component& c = *n._components[i];
            c._tornDown = true;
            if (c._destroyCts)
                Guarded("destroy token", [&c] { c._destroyCts->Cancel(); });
            // A component that never awoke gets no OnDestroy.
            if (c._awake)
                Guarded("OnDestroy", [&c] { c.OnDestroy(); });
            // Blanked here and swept out once after the walk.
            if (c._startScheduled)
                std::replace(_pendingStarts.begin(), _pendingStarts.end(), &c, static_cast<Component*>(nullptr));
            RemoveFromUpdateList(c);
        }
    });
    std::erase(_pendingStarts, nullptr);
    ForEachPreOrder(node, [this](Node& n) {
        // Components removed individually this frame die with their node.
        for (auto& c : n._components)
            std::replace(_pendingComponentDestroys.begin(), _pendingComponentDestroys.end(), c.get(),
                         static_cast<Component*>(nullptr));
    });
    std::erase(_pendingComponentDestroys, nullptr);

    Node* parent = node._parent;
    std::unique_ptr<Node> owned;
    // The staging node has no parent and no slot, so Slot would throw for it.
    if (parent || &node != _staging.get()) {
        std::unique_ptr<Node>& slot = Slot(node);
        // Moving out leaves a null in the list, which the erase below finds. The node is freed
        // only after that, so its destructor runs with the list already in order.
        owned = std::move(slot);
        auto& list = parent ? parent->_children : _roots;
        list.erase(std::find(list.begin(), list.end(), nullptr));
    }
    owned.reset();
    if (parent && !parent->IsDestroyed())
        parent->NotifyChildrenChanged();
}

// The same steps as DestroyNow for one component, whose node lives on. The erase at the end frees
// the component, so the reference must not be used after it.
void Scene::DestroyComponentNow(Component& component)
{
    Node& node = component.GetNode();
    component.RefreshState();
    if (component._coroutineCount > 0)
        StopCoroutines(component);
    component._tornDown = true;
    if (component._destroyCts)
        Guarded("destroy token", [&component] { component._destroyCts->Cancel(); });
    if (component._awake)
        Guarded("OnDestroy", [&component] { component.OnDestroy(); });
    if (component._startScheduled)
        std::erase(_pendingStarts, &component);
    RemoveFromUpdateList(component);
    auto it = std::find_if(node._components.begin(), node._components.end(),
                           [&component](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (it != node._components.end())
        node._components.erase(it);
}

// Drops a subtree without OnDestroy and without telling the parent. The local owner frees the node
// on return, after the scene's lists and the parent's list have let go of it.
void Scene::DiscardUnbuilt(Node& node)
{
    // Never awoken: no callbacks are owed, only the pointers the scene keeps.
    ForEachPreOrder(node, [this](Node& n) {
        for (auto& c : n._components) {
            if (c->_startScheduled)
                std::erase(_pendingStarts, c.get());
            RemoveFromUpdateList(*c);
            std::erase(_pendingComponentDestroys, c.get());
            if (c->_coroutineCount > 0)
                StopCoroutines(*c);
        }
        std::erase(_pendingNodeDestroys, &n);
    });
    Node* parent = node._parent;
    std::unique_ptr<Node> owned = std::move(Slot(node));
    auto& list = parent ? parent->_children : _roots;
    list.erase(std::find(list.begin(), list.end(), nullptr));
}

// --- coroutines -------------------------------------------------------------------------------

Coroutine Scene::StartCoroutine(Component& owner, Routine routine)
{
    if (!routine.Valid())
        return {};
    // Returning here destroys the routine before its body has run a line. The component's enabled
    // flag is not looked at.
    if (!owner.GetNode().ActiveInHierarchy() || owner.IsDestroyed()) {
        detail::SceneLogError("Unable to start a coroutine on " + owner.GetNode().Name() +
                              ": the node is inactive or destroyed");
        return {};
    }
    auto state = std::make_shared<CoroutineState>();
    state->owner = &owner;
    state->handle = routine.Release();
    // Registered and counted before the first step, so a body that stops its owner's coroutines
    // also finds itself.
    _coroutines.push_back(state);
    ++owner._coroutineCount;
    Step(state);
    return Coroutine(state);
}

void Scene::Step(const std::shared_ptr<CoroutineState>& state)
{
    // Tells Finish that the frame is executing and must not be destroyed; the branch below frees
    // it after the resume.
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->done) {
        // Stopped from inside its own body: the frame can go now that it is suspended.
        if (state->handle) {
            state->handle.destroy();
            state->handle = {};
        }
        return;
    }
    if (state->handle.done()) {
        // Read before Finish, which destroys the frame and the promise in it.
        if (auto error = state->handle.promise().exception)
            detail::SceneLogException("Coroutine", error);
        Finish(*state);
        return;
    }
    state->wait = state->handle.promise().current;
    state->frame = _frame;
    state->endOfFrameMark = _endOfFrameRuns;
    // The deadline counts from the moment of the yield, on the clock that belongs to the wait.
    if (state->wait.kind == YieldInstruction::Kind::Seconds)
        state->deadline = Time() + state->wait.amount;
    else if (state->wait.kind == YieldInstruction::Kind::SecondsRealtime)
        state->deadline = RealTime() + state->wait.amount;
}

// Does nothing the second time, so the owner's count drops once per coroutine. Compacting may
// release the state, so the caller must hold a share of it or have _iteratingCoroutines set.
void Scene::Finish(CoroutineState& state)
{
    if (state.done)
        return;
    state.done = true;
    --state.owner->_coroutineCount;
    if (!state.running && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
    CompactCoroutines();
}

void Scene::CompactCoroutines()
{
    // A stopped coroutine that is still executing is kept until its step has returned.
    if (!_iteratingCoroutines)
        std::erase_if(_coroutines, [](const std::shared_ptr<CoroutineState>& s) { return s->done && !s->running; });
}

void Scene::StopCoroutines(Component& owner)
{
    // May be called from a body inside RunCoroutines. Restoring the old value, rather than false,
    // keeps the outer walk's list from shrinking under its index.
    const bool wasIterating = _iteratingCoroutines;
    _iteratingCoroutines = true;
    for (std::size_t i = 0; i < _coroutines.size() && owner._coroutineCount > 0; ++i)
        if (_coroutines[i]->owner == &owner)
            Finish(*_coroutines[i]);
    _iteratingCoroutines = wasIterating;
    CompactCoroutines();
}

bool Scene::Ready(const CoroutineState& state) const
{
    switch (state.wait.kind) {
    case YieldInstruction::Kind::NextFrame:
        return _frame > state.frame;
    case YieldInstruction::Kind::Frames:
        // Three frames yielded in frame 1 are over in frame 4. Zero or negative amounts count as
        // one frame.
        return _frame >= state.frame + static_cast<std::uint64_t>(std::max(1.0, state.wait.amount));
    // The tolerance keeps clocks summed from frame steps from missing a deadline by a rounding.
    case YieldInstruction::Kind::Seconds:
        // The frame check makes even a wait of 0 seconds last until a later frame.
        return _frame > state.frame && Time() + 1e-9 >= state.deadline;
    case YieldInstruction::Kind::SecondsRealtime:
        return _frame > state.frame && RealTime() + 1e-9 >= state.deadline;
    // These waits are resumed by RunEndOfFrame alone.
    case YieldInstruction::Kind::EndOfFrame:
        return false;
    }
    return false;
}

void Scene::RunCoroutines()
{
    const bool wasIterating = _iteratingCoroutines;
    _iteratingCoroutines = true;
    // Coroutines started during the walk land beyond this count; they have already had their first
    // step.
    const std::size_t count = _coroutines.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a body that starts another coroutine may make the vector reallocate.
        std::shared_ptr<CoroutineState> state = _coroutines[i];
        if (!state->done && !state->running && Ready(*state))
            Step(state);
    }
    _iteratingCoroutines = wasIterating;
    CompactCoroutines();
}

void Scene::RunEndOfFrame()
{
    // A wait is due if it was recorded before this run. With one run done the mark becomes 2: a
    // wait holding 1 resumes, and if it yields end of frame again it records 2 and waits for the
    // next run.
    const std::uint64_t mark = ++_endOfFrameRuns;
    const bool wasIterating = _iteratingCoroutines;
    _iteratingCoroutines = true;
    const std::size_t count = _coroutines.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<CoroutineState> state = _coroutines[i];
        if (!state->done && !state->running && state->wait.kind == YieldInstruction::Kind::EndOfFrame &&
            state->endOfFrameMark < mark)
            Step(state);
    }
    _iteratingCoroutines = wasIterating;
    CompactCoroutines();
}

std::size_t Scene::RunningCoroutineCount() const
{
    // Finished entries can linger until the next compaction, so the list's size would be too high.
    return static_cast<std::size_t>(
        std::count_if(_coroutines.begin(), _coroutines.end(), [](const auto& s) { return !s->done; }));
}

} // namespace Platform
