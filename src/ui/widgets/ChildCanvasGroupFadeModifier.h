#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"

namespace Orvane::UI {

// Keeps a child fully opaque while its parent group is above a threshold, so that the child
// reaches full opacity early on a fade in and keeps it late on a fade out.
class ChildCanvasGroupFadeModifier : public Platform::Component {
public:
    void SetParentCanvasGroup(Platform::CanvasGroup* group) { _parentCanvasGroup = group; }
    void SetFadeThreshold(float threshold) { _fadeThreshold = threshold; }

    void Awake() override;
    void Update() override;

    // The child's alpha for a parent alpha p and threshold t.
    static float ChildAlpha(float parentAlpha, float threshold);

private:
    Platform::CanvasGroup* _parentCanvasGroup = nullptr;
    float _fadeThreshold = 0.2f;
    Platform::CanvasGroup* _canvasGroup = nullptr;
};

} // namespace Orvane::UI
