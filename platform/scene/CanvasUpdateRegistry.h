#pragma once

#include "platform/scene/ICanvasElement.h"
#include "platform/runtime/WeakRef.h"

#include <vector>

namespace Platform {

class Component;
class RectTransform;

// Elements waiting for the next layout step: layout rebuilds run before graphic rebuilds.
// Registering twice keeps one entry; elements destroyed meanwhile are skipped.
class CanvasUpdateRegistry {
public:
    void RegisterForLayoutRebuild(Component& element);
    void RegisterForGraphicRebuild(Component& element);
    void UnregisterForLayoutRebuild(Component& element);
    void UnregisterForGraphicRebuild(Component& element);
    bool IsRebuildingLayout() const { return _rebuildingLayout; }
    bool IsRebuildingGraphics() const { return _rebuildingGraphics; }

    // Layout queue first (Prelayout, Layout, PostLayout), then graphics (PreRender,
    // LatePreRender); elements queued while a queue runs wait for the next call.
    void PerformUpdate();

    // Layout roots queued by LayoutRebuilder::MarkLayoutForRebuild.
    void QueueLayoutRoot(RectTransform& root);

private:
    struct Entry {
        WeakRef<Component> owner;
        ICanvasElement* element = nullptr;
    };
    static void Add(std::vector<Entry>& queue, Component& element);
    static void Remove(std::vector<Entry>& queue, Component& element);

    std::vector<Entry> _layoutQueue;
    std::vector<Entry> _graphicQueue;
    std::vector<WeakRef<Component>> _layoutRoots;
    bool _rebuildingLayout = false;
    bool _rebuildingGraphics = false;
};

} // namespace Platform
