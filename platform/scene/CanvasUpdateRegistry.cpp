/*
 * Collects components that need a layout or graphic rebuild and runs them in one ordered pass.
 * Registration checks that the component implements ICanvasElement and queues it once;
 * PerformUpdate rebuilds the queued layout roots, then the layout elements, then the graphics.
 * Each queue is swapped into a local list before it is run, so callbacks can register elements
 * without disturbing the loop. Entries hold a weak owner beside the raw element pointer, and the
 * owner is tested before that pointer is called.
 */
#include "platform/scene/CanvasUpdateRegistry.h"

#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneLog.h"

#include <algorithm>

namespace Platform {

namespace {

int Depth(const Component& c)
{
    int depth = 0;
    for (const Node* n = c.GetNode().Parent(); n; n = n->Parent())
        ++depth;
    return depth;
}

} // namespace

namespace {

// Hands a drained queue's storage back when nothing was queued meanwhile, so that steady
// frames queue without allocating.
template <class T>
void KeepStorage(std::vector<T>& queue, std::vector<T>& drained)
{
    // Entries queued by callbacks must survive for the next call, so the old storage is given up
    // in that case.
    if (!queue.empty())
        return;
    drained.clear();
    queue.swap(drained);
}

} // namespace

void CanvasUpdateRegistry::Add(std::vector<Entry>& queue, Component& element)
{
    auto* canvasElement = dynamic_cast<ICanvasElement*>(&element);
    if (!canvasElement) {
        detail::SceneLogError("Unable to queue a rebuild for a component that is not a canvas element on " +
                              element.GetNode().Name());
        return;
    }
    // An expired entry does not count as a duplicate, since a new element may occupy the address
    // of a destroyed one.
    for (const Entry& e : queue)
        if (e.element == canvasElement && !e.owner.Expired())
            return;
    queue.push_back({element.Weak(), canvasElement});
}

void CanvasUpdateRegistry::Remove(std::vector<Entry>& queue, Component& element)
{
    // Expired owners read as null and never match, so their entries stay until the next
    // PerformUpdate drains them.
    std::erase_if(queue, [&element](const Entry& e) { return e.owner.Get() == &element; });
}

void CanvasUpdateRegistry::RegisterForLayoutRebuild(Component& element)
{
    Add(_layoutQueue, element);
}
void CanvasUpdateRegistry::RegisterForGraphicRebuild(Component& element)
{
    Add(_graphicQueue, element);
}
void CanvasUpdateRegistry::UnregisterForLayoutRebuild(Component& element)
{
    Remove(_layoutQueue, element);
}
void CanvasUpdateRegistry::UnregisterForGraphicRebuild(Component& element)
{
    Remove(_graphicQueue, element);
}

void CanvasUpdateRegistry::QueueLayoutRoot(RectTransform& root)
{
    for (const auto& r : _layoutRoots)
        if (r.Get() == &root)
            return;
    _layoutRoots.push_back(root.Weak());
}

void CanvasUpdateRegistry::PerformUpdate()
{
    _rebuildingLayout = true;
    std::vector<WeakRef<Component>> roots;
    roots.swap(_layoutRoots);
    for (const auto& r : roots)
        if (auto* rect = dynamic_cast<RectTransform*>(r.Get()))
            LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);

    std::vector<Entry> layout;
    layout.swap(_layoutQueue);
    std::stable_sort(layout.begin(), layout.end(), [](const Entry& a, const Entry& b) {
        const Component* ca = a.owner.Get();
        const Component* cb = b.owner.Get();
        return ca && cb && Depth(*ca) < Depth(*cb); // parents before children
    });
    // All live elements finish one stage before the next begins. The owner is tested again at each
    // call because an earlier callback may have destroyed it.
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout})
        for (const Entry& e : layout)
            if (e.owner)
                e.element->Rebuild(stage);
    for (const Entry& e : layout)
        if (e.owner)
            e.element->LayoutComplete();
    _rebuildingLayout = false;
    KeepStorage(_layoutQueue, layout);
    KeepStorage(_layoutRoots, roots);

    _rebuildingGraphics = true;
    std::vector<Entry> graphics;
    // Taken only after the layout pass, so graphics registered by layout callbacks are rebuilt in
    // this same call.
    graphics.swap(_graphicQueue);
    for (CanvasUpdate stage : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
        for (const Entry& e : graphics)
            if (e.owner)
                e.element->Rebuild(stage);
    for (const Entry& e : graphics)
        if (e.owner)
            e.element->GraphicUpdateComplete();
    _rebuildingGraphics = false;
    KeepStorage(_graphicQueue, graphics);
}

} // namespace Platform
