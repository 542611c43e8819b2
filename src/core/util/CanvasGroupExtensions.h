/*
 * Sets one interactable flag on a span of canvas groups; entries are dereferenced unchecked, so
 * each must be non-null.
 */
#pragma once
#include <span>

#include "platform/ui/CanvasGroup.h"

namespace Orvane {

class CanvasGroupExtensions {
public:
    CanvasGroupExtensions() = delete;
    static void SetInteractable(std::span<Platform::CanvasGroup* const> groups, bool interactable)
    {
        for (Platform::CanvasGroup* group : groups)
            group->SetInteractable(interactable);
    }
};

} // namespace Orvane
