#pragma once
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"

namespace Orvane::UI {

// Enables another component only while a rectangle is at least a given width or height.
class RectDependencyComponent : public Platform::Component {
public:
    void Setup(Platform::RectTransform* watched, Platform::Component* target);
    void SetMinimums(float width, float height)
    {
        _minWidthToEnableMask = width;
        _minHeightToEnableMask = height;
    }
    void Awake() override { Apply(); }
    void OnRectTransformDimensionsChange() override { Apply(); }
    // Also the editor's action.
    void Apply();

private:
    Platform::WeakRef<Platform::RectTransform> _rectTransform;
    Platform::WeakRef<Platform::Component> _target;
    float _minWidthToEnableMask = 1001.0f;
    float _minHeightToEnableMask = 0.0f;
};

} // namespace Orvane::UI
