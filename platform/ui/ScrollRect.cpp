/*
 * Moves a content rectangle inside a viewport by drag, wheel, inertia or a given normalized
 * position, and reports the movement. The input handlers change the content's anchored position at
 * once; LateUpdate then applies spring-back and coasting, derives the velocity of a drag and
 * raises onValueChanged when position or bounds differ from the last snapshot. The limits come
 * from _viewBounds and _contentBounds, both in the viewport's local space, so UpdateBounds has to
 * run before CalculateOffset. Sizes mean little before the first layout, which is why several
 * entry points call EnsureLayoutHasRebuilt first.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/SmoothDamp.h"

namespace Platform {
namespace {

// How far a content pulled `overStretching` beyond its edge actually follows the finger.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
        return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // Grows with the pull but stays below viewSize. For a pull of 60 in a view of 300: 60 * 0.55 /
    // 300 = 0.11, then 1 - 1 / 1.11 = 0.099, times 300 gives about 29.7.
    return (1.0f - (1.0f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize * sign;
}

} // namespace

RectTransform& ScrollRect::ViewRect() const
{
    if (RectTransform* viewport = _viewport.Get())
        return *viewport;
    return Transform();
}

void ScrollRect::SetContent(RectTransform* content)
{
    _content = content != nullptr ? content->WeakAs<RectTransform>() : WeakRef<RectTransform>();
    SetDirty();
}

void ScrollRect::SetViewport(RectTransform* viewport)
{
    _viewport = viewport != nullptr ? viewport->WeakAs<RectTransform>() : WeakRef<RectTransform>();
    EnsureViewportClips();
    SetDirty();
}

void ScrollRect::EnsureViewportClips()
{
    Node& view = ViewRect().GetNode();
    if (view.GetComponent<RectMask2D>() == nullptr)
        view.AddComponent<RectMask2D>();
}

void ScrollRect::OnEnable()
{
    EnsureViewportClips();
    SetDirty();
}

void ScrollRect::OnDisable()
{
    GetScene().CanvasUpdates().UnregisterForLayoutRebuild(*this);
    _dragging = false;
    _scrolling = false;
    // SetDirty registers nothing while disabled, so the next use after enabling must not rely on
    // the old layout.
    _hasRebuiltLayout = false;
    _velocity = {};
}

void ScrollRect::SetDirty()
{
    if (!IsActiveAndEnabled())
        return;
    GetScene().CanvasUpdates().RegisterForLayoutRebuild(*this);
}

void ScrollRect::Rebuild(CanvasUpdate stage)
{
    // Bounds are read once layout has settled the sizes. The snapshot taken with them becomes the
    // new baseline, so changes up to this point raise no onValueChanged.
    if (stage != CanvasUpdate::PostLayout)
        return;
    UpdateBounds();
    UpdatePrevData();
    _hasRebuiltLayout = true;
}

void ScrollRect::EnsureLayoutHasRebuilt() const
{
    // Inside a running rebuild the flag may still be unset, and forcing another pass from there
    // would re-enter the layout.
    if (!_hasRebuiltLayout && !GetScene().CanvasUpdates().IsRebuildingLayout())
        Canvas::ForceUpdateCanvases();
}

ScrollRect::Bounds ScrollRect::ContentBoundsInView() const
{
    RectTransform* content = _content.Get();
    if (content == nullptr)
        return {};
    const TransformMatrix toView = ViewRect().WorldToLocalMatrix();
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    // All four corners are needed, because a rotated content can have its extremes at any of them.
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector2 p = toView.MultiplyPoint(corner).XY();
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return {min, max};
}

void ScrollRect::UpdateBounds() const
{
    const Rect view = ViewRect().GetRect();
    _viewBounds = {view.Min(), view.Min() + view.Size()};
    _contentBounds = ContentBoundsInView();
    RectTransform* content = _content.Get();
    if (content == nullptr)
        return;
    // Content shorter than the view counts as the view's size, placed around its pivot, so it
    // rests where its pivot says instead of at an edge.
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = _viewBounds.Size()[axis] - _contentBounds.Size()[axis];
        if (excess > 0.0f) {
            // Example: view -150 to 150, content 50 to 150 with pivot 1. The excess is 200 and the
            // centre 100 - 200 * 0.5 = 0, so the bounds become -150 to 150 and content resting at
            // the top needs no correction.
            const float center = _contentBounds.Center()[axis] - excess * (pivot[axis] - 0.5f);
            const float half = _viewBounds.Size()[axis] * 0.5f;
            _contentBounds.min[axis] = center - half;
            _contentBounds.max[axis] = center + half;
        }
    }
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted)
        return offset;
    const bool enabled[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis])
            continue;
        // The offset is the move that closes a gap between content and view edge after `delta`.
        // With a view of 0 to 300 and content of 20 to 1020, minOffset is -20 and pushes the
        // content back. Gaps within 0.001 are ignored, so float noise does not keep the spring
        // running.
        const float minOffset = _viewBounds.min[axis] - (_contentBounds.min[axis] + delta[axis]);
        const float maxOffset = _viewBounds.max[axis] - (_contentBounds.max[axis] + delta[axis]);
        if (minOffset < -0.001f)
            offset[axis] = minOffset;
        else if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
    }
    return offset;
}

void ScrollRect::UpdatePrevData()
{
    RectTransform* content = _content.Get();
    _prevPosition = content != nullptr ? content->AnchoredPosition() : Vector2{};
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* content = _content.Get();
    if (content == nullptr)
        return;
    const Vector2 current = content->AnchoredPosition();
    // A locked axis keeps its current value, so callers can pass a position worked out for both
    // axes.
    if (!_horizontal)
        position.x = current.x;
    if (!_vertical)
        position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOnAxis(int axis) const
{
    UpdateBounds();
    const float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
    if (hidden <= 0.0f)
        return _viewBounds.min[axis] > _contentBounds.min[axis] ? 1.0f : 0.0f;
    // 0 means the low edges meet, so vertically 0 is the bottom and 1 the top. Content of 1000 in
    // a view of 300 hides 700; with its low edge 350 below the view's, the result is 0.5.
    return (_viewBounds.min[axis] - _contentBounds.min[axis]) / hidden;
}

Vector2 ScrollRect::NormalizedPosition() const
{
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    RectTransform* content = _content.Get();
    if (content == nullptr)
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
    const float wantedMin = _viewBounds.min[axis] - value * hidden;
    const float shift = wantedMin - _contentBounds.min[axis];
    // A shift of 0.01 or less is dropped and leaves the velocity alone; a real move stops the
    // motion on this axis only.
    if (std::fabs(shift) > 0.01f) {
        Vector2 position = content->AnchoredPosition();
        position[axis] += shift;
        content->SetAnchoredPosition(position);
        _velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    // Stops a coasting content on the press, even if no drag follows.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || _content.Get() == nullptr)
        return;
    UpdateBounds();
    _pointerStartLocalCursor = {};
    RectTransform::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position, _pointerStartLocalCursor);
    _contentStartPosition = _content.Get()->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    RectTransform* content = _content.Get();
    if (!_dragging || eventData.button != PointerButton::Left || !IsActiveAndEnabled() || content == nullptr)
        return;
    Vector2 localCursor;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position, localCursor))
        return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so damping on an overpull does
    // not add up and the content meets the finger again when it returns.
    Vector2 position = _contentStartPosition + (localCursor - _pointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // The offset has already put the content back on its edge; subtracting the damped part, which
    // has the same sign, lets it stand partly beyond. An overpull of 60 in a view of 300 ends
    // about 29.7 past the edge. Clamped movement keeps the full correction.
    if (_movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], _viewBounds.Size()[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left)
        return;
    // The velocity is kept, so LateUpdate carries on with the speed built up during the drag.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData)
{
    RectTransform* content = _content.Get();
    if (!IsActiveAndEnabled() || content == nullptr)
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Wheel up (y > 0) shows what lies above: the content moves down.
    Vector2 delta = eventData.scrollDelta;
    delta.y = -delta.y;
    if (_vertical && !_horizontal) {
        // With one scroll axis, the stronger wheel direction drives it, so a sideways wheel still
        // moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    _scrolling = true;
    Vector2 position = content->AnchoredPosition() + delta * (WheelStepUnits * _scrollSensitivity);
    // Elastic content may overshoot here; LateUpdate brings it back.
    if (_movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = _content.Get();
    if (content == nullptr)
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float dt = static_cast<float>(Loop::Current()->UnscaledDeltaTime());
    Vector2 offset = CalculateOffset({});
    // A frame without elapsed time must skip this block, since the drag velocity divides by dt.
    if (dt > 0.0f) {
        if (!_dragging && (offset != Vector2{} || _velocity != Vector2{})) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = _velocity[axis];
                    // A frame with wheel input springs back three times slower, so the spring does
                    // not fight the wheel.
                    const float smoothTime = _scrolling ? _elasticity * 3.0f : _elasticity;
                    position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime, dt);
                    if (std::fabs(speed) < 1.0f)
                        speed = 0.0f;
                    _velocity[axis] = speed;
                } else if (_inertia) {
                    // The rate is the share of speed left after one second; the power makes the
                    // decay independent of frame length. At a rate of 0.25, half a second leaves
                    // 0.5 of the speed.
                    _velocity[axis] *= std::pow(_decelerationRate, dt);
                    if (std::fabs(_velocity[axis]) < 1.0f)
                        _velocity[axis] = 0.0f;
                    position[axis] += _velocity[axis] * dt;
                } else {
                    _velocity[axis] = 0.0f;
                }
            }
            // The offset above was taken before this frame's motion, so the new position needs its
            // own check against the edges.
            if (_movementType == MovementType::Clamped)
                position += CalculateOffset(position - content->AnchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (_dragging && _inertia) {
            const Vector2 newVelocity = (content->AnchoredPosition() - _prevPosition) / dt;
            // Blending smooths out uneven pointer steps: a frame of 0.02 s moves the velocity a
            // fifth of the way to the new value, and from 0.1 s on it is replaced outright.
            const float t = std::min(1.0f, dt * 10.0f);
            _velocity = _velocity + (newVelocity - _velocity) * t;
        }
    }
    if (_viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds ||
        content->AnchoredPosition() != _prevPosition) {
        // The snapshot follows the event, so a move that a handler makes through
        // SetNormalizedPosition is taken into it and raises no second event next frame.
        onValueChanged.Invoke(NormalizedPosition());
        UpdatePrevData();
    }
    _scrolling = false;
}

} // namespace Platform
