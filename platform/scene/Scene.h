#pragma once

#include "platform/scene/CanvasUpdateRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "platform/runtime/Subscription.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Canvas;
class Loop;
struct CoroutineState;

// Owns the root nodes and drives the components' life cycle from the frame loop: pending
// Start, Update, engine coroutines, LateUpdate, canvas layout, end-of-frame coroutines and the
// deferred destroys. The most recently made scene is the current one (Node::Create uses it).
class Scene {
public:
    // A scene driven by `loop`'s phases.
    explicit Scene(Loop& loop);
    // A scene without a loop (geometry and tree work only; the phases can be run by hand).
    Scene();
    ~Scene(); // NOLINT(bugprone-exception-escape): component callbacks are caught and logged
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The current scene; null when none exists.
    static Scene* Current();
    void MakeCurrent();

    Node& CreateNode(std::string name, Node* parent = nullptr);
    std::span<const std::unique_ptr<Node>> Roots() const { return _roots; }
    // "Root/Child/Grandchild" from the roots; a leading '/' is allowed.
    Node* Find(std::string_view path) const;

    CanvasUpdateRegistry& CanvasUpdates() { return _canvasUpdates; }
    std::span<Canvas* const> Canvases() const { return _canvases; }

    // Frames seen by this scene (incremented at each frame's Start step).
    std::uint64_t FrameCount() const { return _frame; }
    // Scaled and real seconds from the loop; zero without a loop.
    double Time() const;
    double RealTime() const;

    // The phase steps; the loop calls them, tests without a loop may too.
    void RunStart();
    void RunUpdate();
    void RunCoroutines();
    void RunLateUpdate();
    void RunLayout();
    void RunEndOfFrame();
    void RunDestroy();

    std::size_t RunningCoroutineCount() const;

private:
    friend class Node;
    friend class Component;
    friend class Canvas;
    friend class Coroutine;
    friend class TemplateRegistry;

    void Init();
    static bool RunsBefore(const Component* a, const Component* b);
    void ScheduleStart(Component& component);
    void AddToUpdateList(Component& component);
    void RemoveFromUpdateList(Component& component);
    void CompactUpdateList();
    void RunUpdateList(bool Component::*wants, void (Component::*callback)(), const char* what);
    void RequestDestroy(Node& node);
    void RequestDestroy(Component& component);
    void DestroyNow(Node& node);
    void DestroyComponentNow(Component& component);
    void DiscardUnbuilt(Node& node);
    Coroutine StartCoroutine(Component& owner, Routine routine);
    void Step(const std::shared_ptr<CoroutineState>& state);
    void StopCoroutines(Component& owner);
    void Finish(CoroutineState& state);
    bool Ready(const CoroutineState& state) const;
    void CompactCoroutines();
    std::unique_ptr<Node>& Slot(Node& node);
    Node& Staging();

    Loop* _loop = nullptr;
    std::vector<std::unique_ptr<Node>> _roots;
    std::unique_ptr<Node> _staging;
    std::vector<Component*> _pendingStarts;
    std::vector<Component*> _updateList;
    std::vector<Component*> _updateAdds;
    bool _iteratingUpdates = false;
    bool _updateListDirty = false;
    std::vector<Node*> _pendingNodeDestroys;
    std::vector<Component*> _pendingComponentDestroys;
    std::vector<std::shared_ptr<CoroutineState>> _coroutines;
    bool _iteratingCoroutines = false;
    std::vector<Canvas*> _canvases;
    CanvasUpdateRegistry _canvasUpdates;
    std::uint64_t _frame = 0;
    std::uint64_t _endOfFrameRuns = 0;
    std::uint64_t _nextSerial = 1;
    std::vector<Subscription> _phaseHandlers;
    Scene* _previousCurrent = nullptr;
};

} // namespace Platform
