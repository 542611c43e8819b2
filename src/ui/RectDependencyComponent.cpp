/*
 * Switches a target component on or off by the size of a watched rectangle, on waking and whenever
 * its own rectangle's dimensions change.
 */
#include "src/ui/RectDependencyComponent.h"

#include "platform/scene/RectTransform.h"

namespace Orvane::UI {

void RectDependencyComponent::Setup(Platform::RectTransform* watched, Platform::Component* target)
{
    _rectTransform =
        watched != nullptr ? watched->WeakAs<Platform::RectTransform>() : Platform::WeakRef<Platform::RectTransform>();
    _target = target != nullptr ? target->Weak() : Platform::WeakRef<Platform::Component>();
}

void RectDependencyComponent::Apply()
{
    // Without a living watched rectangle, the component measures its own.
    Platform::RectTransform* rect = _rectTransform.Get();
    if (rect == nullptr)
        rect = &Transform();
    Platform::Component* target = _target.Get();
    if (target == nullptr)
        return;
    const Platform::Rect r = rect->GetRect();
    // Either side is enough, and a minimum of 0 switches its test off. With the defaults of 1001
    // and 0, a width of 1001 enables the target and 1000 disables it, whatever the height.
    target->SetEnabled((_minWidthToEnableMask > 0.0f && r.width >= _minWidthToEnableMask) ||
                       (_minHeightToEnableMask > 0.0f && r.height >= _minHeightToEnableMask));
}

} // namespace Orvane::UI
