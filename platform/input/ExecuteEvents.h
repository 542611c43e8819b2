#pragma once

#include <type_traits>
#include <vector>

#include "platform/scene/Node.h"

namespace Platform {

// Delivery of events to the handler components of a node, as the engine does it.
class ExecuteEvents {
public:
    // The live components of the node implementing H.
    template <class H>
    static void GetHandlers(const Node& node, std::vector<H*>& out)
    {
        if (!node.ActiveInHierarchy() || node.IsDestroyed())
            return;
        for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
            Component& component = node.GetComponentAt(i);
            if (!component.IsActiveAndEnabled() || component.IsDestroyed())
                continue;
            if (auto* handler = dynamic_cast<H*>(&component))
                out.push_back(handler);
        }
    }

    template <class H>
    static bool CanHandle(const Node& node)
    {
        if (!node.ActiveInHierarchy() || node.IsDestroyed())
            return false;
        for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
            Component& component = node.GetComponentAt(i);
            if (component.IsActiveAndEnabled() && !component.IsDestroyed() && dynamic_cast<H*>(&component))
                return true;
        }
        return false;
    }

    // Calls fn(handler) on every handler of the node; true when there was one. The handlers are
    // collected first, so a handler that changes the node's components does not upset the walk.
    template <class H, class F>
    static bool Execute(Node* node, F&& fn)
    {
        if (node == nullptr)
            return false;
        std::vector<H*> handlers;
        GetHandlers<H>(*node, handlers);
        for (H* handler : handlers)
            fn(*handler);
        return !handlers.empty();
    }

    // The nearest node from `node` up to the root that handles H.
    template <class H>
    static Node* GetEventHandler(Node* node)
    {
        for (Node* n = node; n != nullptr; n = n->Parent())
            if (CanHandle<H>(*n))
                return n;
        return nullptr;
    }

    // Executes on the nearest node handling H; returns that node, or null.
    template <class H, class F>
    static Node* ExecuteHierarchy(Node* node, F&& fn)
    {
        Node* target = GetEventHandler<H>(node);
        if (target != nullptr)
            Execute<H>(target, fn);
        return target;
    }
};

} // namespace Platform
