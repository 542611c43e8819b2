#pragma once
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/RecyclingScroller.h"

namespace Orvane::UI {

// Keeps a scroller's top padding equal to its own first padding plus a header's height.
class ScrollerTopPaddingSetter : public Platform::Component {
public:
    // The scroller defaults to the one on the same node.
    void Setup(Platform::RectTransform* target, Platform::RecyclingScroller* scroller);
    void UpdatePadding();

    void Awake() override;
    void Update() override;

private:
    void Apply();

    Platform::WeakRef<Platform::RectTransform> _target;
    Platform::WeakRef<Platform::RecyclingScroller> _scroller;
    int _initialPadding = 0;
    bool _againNextFrame = false;
};

} // namespace Orvane::UI
