/*
 * Tunes a scroll view at start and takes over its velocity during a drag. While the drag flag is
 * set, LateUpdate replaces the velocity with the content's movement in the last frame, and
 * OnEndDrag scales that value up if it is fast enough. The previous position links the frames, so
 * it is refreshed after layout as well as each frame.
 */
#include "src/ui/OvScrollRect.h"

#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"

namespace Orvane::UI {

void OvScrollRect::Start()
{
    if (!_scrollNativeSettings.UseNativeLikeSettings())
        return;
    SetDecelerationRate(_scrollNativeSettings.NativeDecelerationRate());
    SetElasticity(_scrollNativeSettings.NativeElasticity());
    SetInertia(true);
    SetScrollSensitivity(_scrollNativeSettings.NativeScrollSensitivity());
}

void OvScrollRect::OnBeginDrag(Platform::PointerEventData& eventData)
{
    ScrollRect::OnBeginDrag(eventData);
    _isBeingDrag = true;
}

void OvScrollRect::LateUpdate()
{
    ScrollRect::LateUpdate();
    Platform::RectTransform* content = Content();
    if (content == nullptr)
        return;
    const Platform::Vector2 position = content->AnchoredPosition();
    const float dt = static_cast<float>(Platform::Loop::Current()->UnscaledDeltaTime());
    // A zero time step would divide by zero. Moving 80 units in 0.01 s gives 8000 units per
    // second.
    if (dt > 0.0f && _isBeingDrag && Inertia()) {
        const Platform::Vector2 moved = position - _prevPosition;
        // The last frame's own speed, unsmoothed; a finger at rest keeps the view's velocity.
        if (moved.x * moved.x + moved.y * moved.y >= 1e-10f)
            SetVelocity(moved / dt);
    }
    _prevPosition = position;
}

void OvScrollRect::Rebuild(Platform::CanvasUpdate stage)
{
    ScrollRect::Rebuild(stage);
    // Moves made by layout are not finger speed.
    if (stage == Platform::CanvasUpdate::PostLayout && Content() != nullptr)
        _prevPosition = Content()->AnchoredPosition();
}

void OvScrollRect::OnEndDrag(Platform::PointerEventData& eventData)
{
    ScrollRect::OnEndDrag(eventData);
    _isBeingDrag = false;
    if (!_scrollNativeSettings.UseNativeLikeSettings())
        return;
    const Platform::Vector2 v = Velocity();
    const float threshold = _scrollNativeSettings.FlickThreshold();
    // Compares squared lengths, so both axes count together and no square root is needed.
    if (v.x * v.x + v.y * v.y > threshold * threshold)
        SetVelocity(v * _scrollNativeSettings.FlickBoostMultiplier());
}

void OvScrollRect::OnDisable()
{
    ScrollRect::OnDisable();
    // A view disabled in mid-drag may get no end event; a flag left set would keep overwriting the
    // velocity.
    _isBeingDrag = false;
}

void OvScrollRect::OnDestroy()
{
    ScrollRect::OnDestroy();
    StopAllCoroutines();
}

} // namespace Orvane::UI
