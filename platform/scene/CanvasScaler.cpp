/*
 * Derives a scale factor from the screen size and hands it to the canvas on the same node. The
 * setters and OnEnable go through Apply, which acts only for a live scaler on a root overlay
 * canvas. Disabling sets the canvas factor back to 1.
 */
#include "platform/scene/CanvasScaler.h"

#include "platform/scene/Canvas.h"
#include "platform/scene/Screen.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const
{
    if (_scaleMode == ScaleMode::ConstantPixelSize)
        return _scaleFactor;
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    // A 1600x600 screen against a reference of 800x600 gives 2 and 1, so Expand picks 1 and Shrink
    // picks 2.
    const float wide = screenSize.x / _referenceResolution.x;
    const float tall = screenSize.y / _referenceResolution.y;
    switch (_matchMode) {
    case ScreenMatchMode::Expand:
        return std::min(wide, tall);
    case ScreenMatchMode::Shrink:
        return std::max(wide, tall);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending in log space keeps a 2x wider and a 2x taller screen symmetric.
    const float match = std::clamp(_match, 0.0f, 1.0f);
    // With a ratio of 2 in width, 0.5 in height and a match of 0.5, the logs 1 and -1 blend to 0,
    // giving factor 1; a plain average would give 1.25.
    const float logWeighted = std::log2(wide) + (std::log2(tall) - std::log2(wide)) * match;
    return std::exp2(logWeighted);
}

void CanvasScaler::Apply()
{
    if (!IsActiveAndEnabled())
        return;
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsRootCanvas() || canvas->GetRenderMode() != Canvas::RenderMode::ScreenSpaceOverlay)
        return;
    canvas->SetReferencePixelsPerUnit(_referencePixelsPerUnit);
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const float factor = ComputeScaleFactor(screen);
    if (factor != canvas->ScaleFactor())
        canvas->SetScaleFactor(factor);
}

void CanvasScaler::OnEnable()
{
    Apply();
}

void CanvasScaler::OnDisable()
{
    if (Canvas* canvas = GetComponent<Canvas>())
        canvas->SetScaleFactor(1.0f);
}

} // namespace Platform
