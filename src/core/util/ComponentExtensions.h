/*
 * Switches scene nodes on and off through pointers that may be null or point to a destroyed
 * object. SetActiveIfNotNull skips such a target silently, while the component versions log an
 * error and return.
 */
#pragma once
#include <vector>
#include <string_view>

#include "platform/scene/Node.h"
#include "src/core/logging/Vessik.h"

namespace Orvane {

// Showing and hiding objects without failing on a missing one.
class ComponentExtensions {
public:
    // Passed with each error logged here, so these messages share one channel.
    static constexpr std::string_view LogChannel = "ComponentExtensions";
    ComponentExtensions() = delete;

    static void SetActiveIfNotNull(Platform::Node* node, bool active)
    {
        if (node != nullptr && !node->IsDestroyed())
            node->SetActive(active);
    }

    template <class T>
    static void SetActive(T* component, bool active)
    {
        // The null test must come first, because IsDestroyed is called through the pointer.
        if (component == nullptr || component->IsDestroyed()) {
            Logging::Vessik::LogError("SetActive skipped, the component is null", LogChannel);
            return;
        }
        component->GetNode().SetActive(active);
    }

    template <class T>
    static void SetActiveAll(const std::vector<T*>* components, bool active)
    {
        if (components == nullptr) {
            Logging::Vessik::LogError("SetActiveAll skipped, the component is null", LogChannel);
            return;
        }
        // Each entry gets its own check, so a missing one is logged and the rest are still
        // switched.
        for (T* component : *components)
            SetActive(component, active);
    }

    template <class T>
    static void ToggleActive(T* component)
    {
        if (component == nullptr || component->IsDestroyed()) {
            Logging::Vessik::LogError("ToggleActive skipped, the component is null", LogChannel);
            return;
        }
        Platform::Node& node = component->GetNode();
        // Flips the value that ActiveSelf reports for this node.
        node.SetActive(!node.ActiveSelf());
    }

    // Adds a T only if the node has none.
    template <class T>
    static T& EnsureComponent(Platform::Node& node)
    {
        if (T* existing = node.GetComponent<T>())
            return *existing;
        return node.AddComponent<T>();
    }
};

} // namespace Orvane
