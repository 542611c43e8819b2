#pragma once
#include <functional>
#include <string_view>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/core/util/ComponentExtensions.h"

namespace Platform {
class Container;
}

namespace Orvane {

class TransformExtensions {
public:
    TransformExtensions() = delete;
    static void SetLocalScaleY(Platform::RectTransform& transform, float scaleY);
    static void SetLocalY(Platform::RectTransform& transform, float y);
    // Own active flags only: a shown child of a hidden node counts.
    static bool IsAnyChildActive(const Platform::RectTransform& transform);

    // Hides every child that carries a T and, when there are fewer than count of them, makes
    // count new hidden items from the template and hands them to onItemCreated in order. The
    // callers fill the items they were handed; the existing ones are never handed back.
    template <class T>
    static void EnsureEnoughItems(Platform::Node* container, int count, Platform::Container* instantiator,
                                  std::string_view templatePath, const std::function<void(T&)>& onItemCreated)
    {
        if (container == nullptr)
            return;
        int existing = 0;
        for (const auto& child : container->Children()) {
            if (T* item = child->GetComponent<T>()) {
                ComponentExtensions::SetActive(item, false);
                ++existing;
            }
        }
        if (existing >= count)
            return;
        for (int i = 0; i < count; ++i) {
            Platform::Node& node =
                Platform::TemplateRegistry::Shared().Instantiate(templatePath, container, false, instantiator);
            T* item = node.GetComponent<T>();
            if (item != nullptr && onItemCreated)
                onItemCreated(*item);
        }
    }
};

} // namespace Orvane
