/*
 * Turns a safe area in pixels into anchors, which are fractions of the screen.
 */
#include "src/ui/SafeArea.h"

#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"

namespace Orvane::UI {

void SafeArea::ApplySafeArea(Platform::Rect area)
{
    const float w = static_cast<float>(Platform::Screen::Width());
    const float h = static_cast<float>(Platform::Screen::Height());
    // A screen without a size would divide by zero, so the anchors stay as they are.
    if (w <= 0.0f || h <= 0.0f)
        return;
    Platform::RectTransform& rect = Transform();
    // On a screen 1000 wide, an area from 50 to 950 gives 0.05 and 0.95; a side that isn't
    // conformed keeps the full 0 or 1.
    rect.SetAnchorMin({_conformLeft ? area.x / w : 0.0f, _conformBottom ? area.y / h : 0.0f});
    rect.SetAnchorMax(
        {_conformRight ? (area.x + area.width) / w : 1.0f, _conformTop ? (area.y + area.height) / h : 1.0f});
}

} // namespace Orvane::UI
