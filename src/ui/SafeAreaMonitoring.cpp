/*
 * Polls the safe area, screen size and orientation, and calls ApplySafeArea when one of them or
 * the parent has changed. Awake lets the subclass capture its state, finds the root canvas and
 * runs the first Refresh; Update repeats that check. The inset getters read the screen anew on
 * each call and scale pixels by root-canvas size over screen size, so they do not depend on an
 * earlier Refresh.
 */
#include "src/ui/SafeAreaMonitoring.h"

#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"

namespace Orvane::UI {

using Platform::Rect;
using Platform::Screen;

void SafeAreaMonitoring::Awake()
{
    // Must come before Refresh, which may already overwrite the values the subclass keeps as its
    // originals.
    CaptureOnCreate();
    FindRootCanvas();
    Refresh(false);
}

void SafeAreaMonitoring::OnTransformParentChanged()
{
    // Makes the next Refresh apply even when all the screen values are the same as before.
    _parentChanged = true;
    FindRootCanvas();
}

void SafeAreaMonitoring::FindRootCanvas()
{
    Platform::Canvas* nearest = Platform::Canvas::FindNearest(GetNode());
    _rootCanvasRectTransform = nearest != nullptr ? nearest->RootCanvas().Transform().WeakAs<Platform::RectTransform>()
                                                  : Platform::WeakRef<Platform::RectTransform>();
}

float SafeAreaMonitoring::RootCanvasWidth() const
{
    if (Platform::RectTransform* root = _rootCanvasRectTransform.Get())
        return root->GetRect().width;
    return static_cast<float>(Screen::Width());
}

float SafeAreaMonitoring::RootCanvasHeight() const
{
    if (Platform::RectTransform* root = _rootCanvasRectTransform.Get())
        return root->GetRect().height;
    return static_cast<float>(Screen::Height());
}

float SafeAreaMonitoring::Top() const
{
    const Rect area = Screen::SafeArea();
    const float h = static_cast<float>(Screen::Height());
    // Screen y grows upwards, so the top inset is what is left above the area: 2400 - (80 + 2220)
    // = 100 pixels, or 80 units on a canvas 1920 high.
    return h > 0.0f ? RootCanvasHeight() * (h - (area.y + area.height)) / h : 0.0f;
}

float SafeAreaMonitoring::Bottom() const
{
    const float h = static_cast<float>(Screen::Height());
    return h > 0.0f ? RootCanvasHeight() * Screen::SafeArea().y / h : 0.0f;
}

float SafeAreaMonitoring::Left() const
{
    const float w = static_cast<float>(Screen::Width());
    return w > 0.0f ? RootCanvasWidth() * Screen::SafeArea().x / w : 0.0f;
}

float SafeAreaMonitoring::Right() const
{
    const Rect area = Screen::SafeArea();
    const float w = static_cast<float>(Screen::Width());
    return w > 0.0f ? RootCanvasWidth() * (w - (area.x + area.width)) / w : 0.0f;
}

SafeAreaHandlingMode SafeAreaMonitoring::IosBottomHandlingMode() const
{
    return HasConfig() ? _safeAreaBehaviourConfig->iosBottomHandlingMode : _iosBottomHandlingMode;
}

float SafeAreaMonitoring::IosBottomValue() const
{
    return HasConfig() ? _safeAreaBehaviourConfig->iosBottomValue : _iosBottomValue;
}

void SafeAreaMonitoring::Refresh(bool force)
{
    const Rect area = Screen::SafeArea();
    const int width = Screen::Width();
    const int height = Screen::Height();
    const int orientation = static_cast<int>(Screen::Orientation());
    if (!force && area == _lastSafeArea && width == _lastScreenWidth && height == _lastScreenHeight &&
        orientation == _lastOrientation && !_parentChanged)
        return;
    // Stored before the empty check, so an all-zero area is also remembered and a real one later
    // counts as a change.
    _lastScreenWidth = width;
    _lastScreenHeight = height;
    _lastOrientation = orientation;
    _lastSafeArea = area;
    _parentChanged = false;
    if (area == Rect{0, 0, 0, 0})
        return;
    ApplySafeArea(ModifySafeArea(area));
}

Rect SafeAreaMonitoring::ModifySafeArea(Rect area) const
{
    const float h = static_cast<float>(Screen::Height());
    const float canvasHeight = RootCanvasHeight();
    if (h <= 0.0f || canvasHeight <= 0.0f)
        return area;
    const float bottom = ModifyBottomSafeArea(canvasHeight * area.y / h);
    // Back to pixels. Whatever y gains the height loses, which keeps the top edge in place.
    const float y = bottom * h / canvasHeight;
    // Only the bottom edge moves.
    return Rect{area.x, y, area.width, area.height + area.y - y};
}

} // namespace Orvane::UI
