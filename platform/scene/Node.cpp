/*
 * Implements the scene tree: ownership, activation, reparenting, lookup by name and requests for
 * destruction. A node in the tree is owned by a unique_ptr in its parent's child list or in the
 * scene's root list, so moving a node means moving that pointer. SetActive and SetParent both end
 * in UpdateActiveInHierarchy, which settles the flags of the affected subtree before refreshing
 * its components, and their callbacks may run at that point. Destroy only marks a node and hands
 * it to the scene, which removes it later.
 */
#include "platform/scene/Node.h"

#include "platform/runtime/ListPool.h"

#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLog.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

Node::Node(Platform::Scene& scene, std::string name) : _scene(&scene), _name(std::move(name))
{
    // Added before anything else can be, which makes the rect component 0 and lets Transform()
    // dereference _rect without a check.
    _rect = &AddComponent<RectTransform>();
}

Node::~Node()
{
    // Children first, then components in reverse order of addition (the rect last).
    _children.clear();
    // Popping from the back fixes the order of destruction, which vector::clear does not promise.
    while (!_components.empty())
        _components.pop_back();
}

// With a parent, the parent's scene is used and the current scene is not consulted. Without one, a
// missing current scene throws.
Node& Node::Create(std::string name, Node* parent)
{
    if (parent)
        return parent->_scene->CreateNode(std::move(name), parent);
    Platform::Scene* scene = Platform::Scene::Current();
    if (!scene)
        throw std::logic_error("Node::Create needs a scene");
    return scene->CreateNode(std::move(name), nullptr);
}

Node& Node::CreateChild(std::string name)
{
    return _scene->CreateNode(std::move(name), this);
}

Component& Node::Attach(std::unique_ptr<Component> component, bool wantsStart, bool wantsUpdate, bool wantsLateUpdate)
{
    Component& c = *component;
    // The back pointer, serial and flags must be set before RefreshState, which can call Awake and
    // OnEnable straight away; those callbacks may already use the node.
    c._node = this;
    c._serial = _scene->_nextSerial++;
    c._wantsStart = wantsStart;
    c._wantsUpdate = wantsUpdate;
    c._wantsLateUpdate = wantsLateUpdate;
    _components.push_back(std::move(component));
    c.RefreshState();
    return c;
}

void Node::SetActive(bool active)
{
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    UpdateActiveInHierarchy();
}

void Node::CollectHierarchyChange(bool newState, std::vector<Node*>& changed)
{
    _activeInHierarchy = newState;
    changed.push_back(this);
    // A child switched off by its own flag is inactive either way, so it is skipped with its whole
    // subtree. Parents enter the list before their children, which gives callbacks the same order.
    for (auto& child : _children)
        if (child->_activeSelf && child->_activeInHierarchy != newState)
            child->CollectHierarchyChange(newState, changed);
}

void Node::UpdateActiveInHierarchy()
{
    // A node without a parent counts as having an active one, except the scene's staging node,
    // which keeps everything below it inactive.
    const bool parentActive = _parent ? _parent->_activeInHierarchy : this != _scene->_staging.get();
    const bool newState = _activeSelf && parentActive;
    if (newState == _activeInHierarchy)
        return;
    // Flags first, so a component woken here already sees its whole subtree active. The list
    // is pooled: lists show and hide recycled cells every few frames.
    struct PooledList {
        std::vector<Node*> list = ListPool<Node*>::Get();
        ~PooledList() { ListPool<Node*>::Release(list); }
    } pooled;
    std::vector<Node*>& changed = pooled.list;
    CollectHierarchyChange(newState, changed);
    for (Node* node : changed) {
        // Indexed, with the size read again each time, because a callback may add components to
        // this node and so reallocate the vector.
        for (std::size_t i = 0; i < node->_components.size(); ++i) {
            Component& c = *node->_components[i];
            c.RefreshState();
            // The flag is read again after RefreshState, since a callback may have changed it.
            // Coroutines are stopped here when the node goes inactive, not when only the component
            // is disabled.
            if (!node->_activeInHierarchy && c._coroutineCount > 0)
                _scene->StopCoroutines(c);
        }
    }
}

Node* Node::GetChild(std::size_t index) const
{
    return index < _children.size() ? _children[index].get() : nullptr;
}

bool Node::IsChildOf(const Node& ancestor) const
{
    for (const Node* n = _parent; n; n = n->_parent)
        if (n == &ancestor)
            return true;
    return false;
}

Node& Node::Root()
{
    Node* n = this;
    while (n->_parent)
        n = n->_parent;
    return *n;
}

void Node::SetParent(Node* parent, bool worldPositionStays)
{
    if (parent == _parent)
        return;
    // Accepting such a parent would close a cycle: the upward walks would not end, and the subtree
    // would own itself.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        detail::SceneLogError("Unable to set the parent of " + _name + ": the new parent lies inside its own subtree");
        return;
    }
    if (parent && parent->_scene != _scene) {
        detail::SceneLogError("Unable to set the parent of " + _name + ": the new parent belongs to another scene");
        return;
    }
    RectTransform& rt = *_rect;
    // World values depend on the current ancestors, so they have to be read before the node is
    // unlinked.
    const Vector3 worldPosition = rt.Position();
    const float worldRotation = rt.Rotation();
    const Vector3 worldScale = rt.LossyScale();

    Node* oldParent = _parent;
    std::unique_ptr<Node>& slot = _scene->Slot(*this);
    std::unique_ptr<Node> self = std::move(slot);
    auto& oldList = oldParent ? oldParent->_children : _scene->_roots;
    // Moving the pointer out left a null in the old list, and searching for that null finds the
    // entry to erase.
    oldList.erase(std::find(oldList.begin(), oldList.end(), nullptr));
    _parent = parent;
    (parent ? parent->_children : _scene->_roots).push_back(std::move(self));

    if (worldPositionStays) {
        const float parentRotation = parent ? parent->_rect->Rotation() : 0.0f;
        const Vector3 parentScale = parent ? parent->_rect->LossyScale() : Vector3::One();
        // A zero parent scale cannot be divided out, so the world value is kept as the local one.
        // Otherwise a world scale of 2 under a parent scale of 4 gives 0.5.
        auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        // Rotation is a single angle, so subtraction is enough: world 50 under a parent at 30
        // gives local 20.
        rt._localRotation = worldRotation - parentRotation;
        rt._localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                          divide(worldScale.z, parentScale.z)};
        rt.SetPosition(worldPosition);
    }
    rt.DimensionsMaybeChanged();
    NotifyParentChanged();
    if (oldParent)
        oldParent->NotifyChildrenChanged();
    if (parent)
        parent->NotifyChildrenChanged();
    // Comes last, so components live before the move hear about the new parent before a change of
    // activity disables them.
    UpdateActiveInHierarchy();
}

void Node::NotifyParentChanged()
{
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (_components[i]->_live)
            _components[i]->OnTransformParentChanged();
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children[i]->NotifyParentChanged();
}

void Node::NotifyChildrenChanged()
{
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (_components[i]->_live)
            _components[i]->OnTransformChildrenChanged();
}

int Node::GetSiblingIndex() const
{
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index)
{
    auto& list = _parent ? _parent->_children : _scene->_roots;
    const int from = GetSiblingIndex();
    // Out-of-range indices go to the nearest end: in a list of three, 9 becomes 2 and -4 becomes
    // 0.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to || list.empty())
        return;
    std::unique_ptr<Node> self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // The index is the final position, counted after removal. Moving A from 0 to 2 in A, B, C
    // leaves B, C, and inserting at 2 gives B, C, A.
    list.insert(list.begin() + to, std::move(self));
}

void Node::SetAsLastSibling()
{
    SetSiblingIndex(static_cast<int>((_parent ? _parent->_children : _scene->_roots).size()) - 1);
}

void Node::SetAsFirstSibling()
{
    SetSiblingIndex(0);
}

// Consumes one name per pass: "Panel/Leaf" first looks for Panel with "Leaf" left over, then for
// Leaf below it. The first child with a matching name is taken, with no return to a later sibling
// of the same name if the rest of the path fails.
Node* Node::Find(std::string_view path) const
{
    const Node* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty names are skipped, so leading, trailing and doubled slashes have no effect.
        if (name.empty())
            continue;
        const Node* next = nullptr;
        for (const auto& child : current->_children)
            if (child->_name == name) {
                next = child.get();
                break;
            }
        current = next;
    }
    // If no name was consumed, the walk is still at this node, and the result is null rather than
    // the node itself.
    return current == this ? nullptr : const_cast<Node*>(current);
}

// A match deep below the first child wins over a direct child that comes later in the list.
Node* Node::FindInChildren(std::string_view name) const
{
    for (const auto& child : _children) {
        if (child->_name == name)
            return child.get();
        if (Node* found = child->FindInChildren(name))
            return found;
    }
    return nullptr;
}

std::string Node::Path() const
{
    return _parent ? _parent->Path() + "/" + _name : _name;
}

void Node::Destroy()
{
    if (IsDestroyed())
        return;
    _destroyRequested = true;
    _scene->RequestDestroy(*this);
}

// Only the node on which Destroy was called carries the flag, so descendants learn of it by
// walking up.
bool Node::IsDestroyed() const
{
    for (const Node* n = this; n; n = n->_parent)
        if (n->_destroyRequested)
            return true;
    return false;
}

WeakRef<Node> Node::Weak()
{
    return WeakRef<Node>(this, _life.Life());
}

} // namespace Platform
