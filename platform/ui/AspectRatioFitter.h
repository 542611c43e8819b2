#pragma once

#include "platform/scene/Component.h"

namespace Platform {

// Keeps the rectangle at an aspect ratio (width / height), driving one side from the other or
// fitting into (or covering) the parent's rectangle.
class AspectRatioFitter : public Component {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode Mode() const { return _mode; }
    void SetAspectMode(AspectMode mode);
    float AspectRatio() const { return _aspectRatio; }
    // Ratios at or below zero are refused (kept as before) since no rectangle can have them.
    void SetAspectRatio(float ratio);

    // Applies the ratio now; it is also applied when enabled and when the rectangle or the
    // parent changes size.
    void UpdateRect();

    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override;

private:
    AspectMode _mode = AspectMode::None;
    float _aspectRatio = 1.0f;
    bool _updating = false;
};

} // namespace Platform
