#pragma once

#include "platform/scene/Component.h"
#include "platform/runtime/WeakRef.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

class RectTransform;
class Scene;

// The engine object: a named node of the scene tree that owns its children and components.
// Every node carries a RectTransform (component 0). Nodes are made by a Scene
// (Scene::CreateNode) or under a parent (CreateChild) and die through the deferred Destroy.
class Node {
public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A new node under `parent`, or a root of the current scene when parent is null.
    static Node& Create(std::string name, Node* parent = nullptr);
    Node& CreateChild(std::string name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Cascades OnEnable/OnDisable (and the first Awake) through the subtree.
    void SetActive(bool active);

    // Marks engine-generated helper nodes; lookups and life cycle treat them like any other.
    bool Hidden() const { return _hidden; }
    void SetHidden(bool hidden) { _hidden = hidden; }

    Node* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    Node* GetChild(std::size_t index) const;
    std::span<const std::unique_ptr<Node>> Children() const { return _children; }
    bool IsChildOf(const Node& ancestor) const;
    Node& Root();

    // Moves the node (with its subtree) under `parent`, or to the scene's roots when null.
    // With worldPositionStays the world position, rotation and scale are kept; otherwise the
    // local values are. Moving under one's own subtree is refused (logged).
    void SetParent(Node* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Direct child by name, or a '/'-separated path of names below this node.
    Node* Find(std::string_view path) const;
    // Depth-first search of the whole subtree (this node excluded).
    Node* FindInChildren(std::string_view name) const;
    // Path of names from the root, joined by '/'.
    std::string Path() const;

    RectTransform& Transform() const { return *_rect; }
    Platform::Scene& GetScene() const { return *_scene; }

    // Marks the subtree for destruction at the end of the frame; the nodes stay usable until
    // then. Asking again, or for a node inside a subtree already marked, does nothing.
    void Destroy();
    bool IsDestroyed() const;

    WeakRef<Node> Weak();

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This node first, then up to the root.
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    std::size_t ComponentCount() const { return _components.size(); }
    Component& GetComponentAt(std::size_t index) const { return *_components[index]; }

private:
    friend class Component;
    friend class Scene;

    Node(Platform::Scene& scene, std::string name);
    Component& Attach(std::unique_ptr<Component> component, bool wantsStart, bool wantsUpdate, bool wantsLateUpdate);
    void UpdateActiveInHierarchy();
    void CollectHierarchyChange(bool newState, std::vector<Node*>& changed);
    void NotifyParentChanged();
    void NotifyChildrenChanged();

    Platform::Scene* _scene = nullptr;
    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform* _rect = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _hidden = false;
    bool _destroyRequested = false;
    Trackable _life;
};

namespace detail {
// A type overrides a callback when naming it through the type no longer gives Component's own
// member. Callbacks a type hides from public view are assumed overridden.
template <class T>
constexpr bool OverridesStart()
{
    if constexpr (requires { &T::Start; })
        return !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesUpdate()
{
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesLateUpdate()
{
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
        return true;
}
} // namespace detail

template <class T, class... Args>
T& Node::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from Platform::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), detail::OverridesStart<T>(), detail::OverridesUpdate<T>(),
           detail::OverridesLateUpdate<T>());
    return ref;
}

template <class T>
T* Node::GetComponent() const
{
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const
{
    std::vector<T*> out;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    return out;
}

template <class T>
T* Node::GetComponentInParent(bool includeInactive) const
{
    for (const Node* n = this; n; n = n->_parent) {
        if (!includeInactive && !n->_activeInHierarchy)
            continue;
        if (auto* t = n->GetComponent<T>())
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInParent(bool includeInactive) const
{
    std::vector<T*> out;
    for (const Node* n = this; n; n = n->_parent) {
        if (!includeInactive && !n->_activeInHierarchy)
            continue;
        for (const auto& c : n->_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    }
    return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !_activeInHierarchy)
        return nullptr;
    if (auto* t = GetComponent<T>())
        return t;
    for (const auto& child : _children)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    if (!includeInactive && !_activeInHierarchy)
        return;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    for (const auto& child : _children)
        child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

template <class T>
T* Component::GetComponent() const
{
    return _node->GetComponent<T>();
}

} // namespace Platform
