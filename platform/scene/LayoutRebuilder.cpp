/*
 * Walks a node subtree to run layout passes over its live components, and finds the node from
 * which a queued rebuild should start. Calculate and Control are the two traversals, bottom-up and
 * top-down, and the caller passes the axis step as a lambda. Both prune: a node without a suitable
 * live component ends the descent, even if deeper nodes have one.
 */
#include "platform/scene/LayoutRebuilder.h"

#include "platform/scene/ILayoutController.h"
#include "platform/scene/ILayoutElement.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace Platform {

namespace {

// Component and the layout interfaces are unrelated types, so the cast goes through the object's
// dynamic type. A component implementing several interfaces is visited once for each one asked
// for.
template <class I, class Fn>
void ForEachLive(const Node& node, Fn&& fn)
{
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& c = node.GetComponentAt(i);
        if (!c.IsActiveAndEnabled())
            continue;
        if (auto* item = dynamic_cast<I*>(&c))
            fn(*item);
    }
}

template <class I>
bool HasLive(const Node& node)
{
    bool found = false;
    ForEachLive<I>(node, [&found](I&) { found = true; });
    return found;
}

// Children before parents, so a group reads finished child sizes.
template <class Fn>
void Calculate(const Node& node, Fn&& fn)
{
    if (!node.ActiveInHierarchy())
        return;
    // A group with no element beside it must still let the walk through, or its children's inputs
    // would stay uncalculated.
    if (!HasLive<ILayoutElement>(node) && !HasLive<ILayoutGroup>(node))
        return;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Calculate(*node.GetChild(i), fn);
    ForEachLive<ILayoutElement>(node, fn);
}

// Parents before children; on one node self controllers before groups.
template <class Fn>
void Control(const Node& node, Fn&& fn)
{
    if (!node.ActiveInHierarchy() || !HasLive<ILayoutController>(node))
        return;
    // Two sweeps make the order independent of how the components were added. A controller that is
    // not a self controller falls into the second sweep.
    ForEachLive<ILayoutController>(node, [&fn](ILayoutController& c) {
        if (dynamic_cast<ILayoutSelfController*>(&c))
            fn(c);
    });
    ForEachLive<ILayoutController>(node, [&fn](ILayoutController& c) {
        if (!dynamic_cast<ILayoutSelfController*>(&c))
            fn(c);
    });
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Control(*node.GetChild(i), fn);
}

} // namespace

// Widths are fully applied before vertical inputs are calculated, so a height may depend on the
// final width.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root)
{
    const Node& node = root.GetNode();
    Calculate(node, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(node, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(node, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(node, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect)
{
    RectTransform* layoutRoot = &rect;
    // The climb ends at the first ancestor without a live group. With groups on Panel and List in
    // Panel/List/Item, marking Item queues Panel; without the one on List, the climb stops at
    // Item.
    for (Node* parent = rect.GetNode().Parent(); parent && HasLive<ILayoutGroup>(*parent); parent = parent->Parent())
        layoutRoot = &parent->Transform();
    // With no group above and no controller of its own, a rebuild would have nothing to set.
    if (layoutRoot == &rect && !HasLive<ILayoutController>(rect.GetNode()))
        return;
    rect.GetScene().CanvasUpdates().QueueLayoutRoot(*layoutRoot);
}

} // namespace Platform
