#pragma once

#include "platform/di/IInjectable.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/Routine.h"
#include "platform/runtime/WeakRef.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace Platform {

class CancellationToken;
class CancellationTokenSource;
class Container;
class Node;
class RectTransform;
class Scene;

// Behaviour attached to a Node, with the engine's life cycle:
//   Inject (templates only) -> Awake -> OnEnable -> Start (next frame) -> Update/LateUpdate
//   -> OnDisable -> OnDestroy (only when Awake ran).
// Awake waits until the node is first active in the hierarchy. Callbacks are public so that
// the scene can tell which of them a type overrides and skip the others each frame.
class Component : public IInjectable {
public:
    Component();
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *_node; }
    // False only inside the constructor, before the node takes the component.
    bool HasNode() const { return _node != nullptr; }
    RectTransform& Transform() const;
    Platform::Scene& GetScene() const;

    // The component's own switch, distinct from the node's active flag.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its node active in the hierarchy (the component receives its callbacks).
    bool IsActiveAndEnabled() const { return _live; }
    bool IsAwake() const { return _awake; }
    bool IsStarted() const { return _started; }
    // Destroy has been asked for this component or its node; it dies at the frame's end.
    bool IsDestroyed() const;

    // Removes the component at the end of the frame (OnDisable, OnDestroy, then freed).
    void Destroy();

    // Cancelled when the component is destroyed; pass it to every Task the component starts.
    CancellationToken DestroyCancellationToken();

    WeakRef<Component> Weak();
    template <class T>
    WeakRef<T> WeakAs()
    {
        return WeakRef<T>(dynamic_cast<T*>(this), _life.Life());
    }

    // Engine coroutines run on the main thread, at most one step per frame phase; they stop
    // when the node leaves the active hierarchy or is destroyed. The body runs at once up to
    // its first co_yield. An inactive node cannot start one (empty handle, error logged).
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

    // Lower values run first for Start, Update and LateUpdate; ties keep creation order.
    virtual int ExecutionOrder() const { return 0; }

    // Life cycle.
    void Inject(Container&) override { }
    virtual void Awake() { }
    virtual void OnEnable() { }
    virtual void Start() { }
    virtual void Update() { }
    virtual void LateUpdate() { }
    virtual void OnDisable() { }
    virtual void OnDestroy() { }
    // Raised on every component of a node whose parent (or an ancestor's parent) changed.
    virtual void OnTransformParentChanged() { }
    // Raised on the components of a node whose list of children changed.
    virtual void OnTransformChildrenChanged() { }
    // Raised when the node's rect size changed.
    virtual void OnRectTransformDimensionsChange() { }

private:
    friend class Node;
    friend class Scene;
    friend void InjectSubtree(Node& root, Container& container);

    void RefreshState();

    Node* _node = nullptr;
    std::uint64_t _serial = 0;
    bool _enabled = true;
    bool _awake = false;
    bool _live = false;
    bool _started = false;
    bool _startScheduled = false;
    bool _destroyRequested = false;
    bool _injected = false;
    bool _tornDown = false;
    bool _inUpdateList = false;
    bool _wantsStart = true;
    bool _wantsUpdate = true;
    bool _wantsLateUpdate = true;
    int _coroutineCount = 0;
    Trackable _life;
    std::unique_ptr<CancellationTokenSource> _destroyCts;
};

} // namespace Platform

// Node completes this header: components are always used together with their node.
#include "platform/scene/Node.h"
